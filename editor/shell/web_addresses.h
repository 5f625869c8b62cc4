#pragma once
// What the main frame keeps beside the document model's options: the three web addresses
// of section "QMEditor" (the maker's site and the agencies' list on its host), and the
// smart-highlighting switch of the Edit options, which the model holds as two numbers.
#include <string>

#include "editor/core/main_frame_values.h"

namespace editor::shell {

constexpr const char* kOrxlName = "Orvex Reference Ledger";

struct WebAddresses {
    std::string webSite;
    std::string orxlDate;
    std::string orxlArchive;
};

// Reads the addresses, each with its https default; the editor never writes them.
WebAddresses LoadWebAddresses();

// Smart highlighting is on while either limit is not negative; turning it on sets the
// limits 2 lines and 50 blanks, off sets both to -1.
bool SmartHighlighting(const EditorOptions& options);
void SetSmartHighlighting(EditorOptions& options, bool on);

}  // namespace editor::shell
