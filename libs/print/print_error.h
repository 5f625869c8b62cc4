#pragma once
// The library's result codes and the message boxes that report them. Every failure is a
// negative code; 0 and above are successes (a page number, a document number, 1).
#include <cstdint>

#include "libs/common/string_resources.h"
#include "platform/win_types.h"

namespace qmprint {

enum PrintError : int32_t {
    kPrintGeneral = -1,    // the printer refused a document, page or reset; a table failed
    kPrintCancelled = -2,  // Cancel in the progress window
    kPrintAborted = -3,    // cancelled in the print manager
    kPrintNoDisk = -4,
    kPrintNoMemory = -5,
    kPrintBadParameters = -6,
    kPrintFileNotFound = -7,
    kPrintNotTagged = -8,
    kPrintNoStyleFile = -9,
    kPrintJobNotFound = -10,
    kPrintNoFonts = -15,
};

// The library's string table (messages 302-314, the colour names 320).
qmcommon::StringTable PrintStrings();

// The message of the string table that reports a code (303 for an unknown code).
int32_t PrintErrorMessageId(int32_t code);

// Loads string `id` (at most 99 characters), fills its "%s" forms with the three texts
// (null texts as empty), cuts the result to 199 characters and shows it in a message box
// of `type` titled `caption` over `owner`; the box's answer.
int ShowStringMessage(win::HWND owner, int32_t id, const char* caption, win::UINT type, const char* first,
                      const char* second = nullptr, const char* third = nullptr);

// Reports `code` for the file or operation `name` in a box titled "Printing" with the
// error icon; a null name shows message 303 with an empty name.
void ShowPrintError(win::HWND owner, const char* name, int32_t code);

}  // namespace qmprint
