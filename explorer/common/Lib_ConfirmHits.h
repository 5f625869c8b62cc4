#pragma once
// The chosen items once more before a bulk operation (frmHitSections), and the texts and
// help topic the form works out from its members.
#include <cstdint>
#include <string>

#include "explorer/base/CommonForms.h"
#include "platform/win_types.h"

namespace Lib {

// Shows frmHitSections over the window; true when the user confirmed, the list argument
// used then holding the confirmed items and which 1 or 2 for the option chosen.
bool ConfirmHits(win::HWND owner, CommonForms::TextCollectionRef& list, const std::string& op, const std::string& kind,
                 std::int32_t helpId, const std::string& appended, SortCollectionRef& soList, const std::string& word,
                 const std::string& frameCap, const std::string& radio1, const std::string& radio2,
                 std::int16_t& which);

}  // namespace Lib

namespace HitSections {

// "Confirm Selections to " + the operation with a capital first letter.
std::string Caption(const std::string& sOp);
// sNote, or the standard note about unhighlighting.
std::string Note(const std::string& sNote, const std::string& sType);
// The help topic for HelpID 0 by operation and item count.
std::int32_t HelpIdFor(const std::string& sOp, std::int32_t count);
// The warning when OK is pressed with nothing highlighted.
std::string NothingSelected(const std::string& sType, const std::string& sOp);

// The tool tips of the two options.
constexpr const char* kRadio1Tip = "The XML format is not compatible with Quillmark software prior to version 4.1";
constexpr const char* kRadio2Tip =
    "The SGML format will work in all Quillmark software, but eventually will be replaced "
    "by the XML format.";

}  // namespace HitSections
