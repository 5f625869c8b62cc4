/*
 * Fills a WebAddresses from the QMEditor section of quillsgml.ini by walking a table that ties
 * each ini key to a struct member and a default, and turns the smart-highlighting switch into two
 * numeric limits and back.
 */
#include "editor/shell/web_addresses.h"

#include "editor/core/editor_app.h"

namespace editor::shell {

namespace {

struct Address {
    const char* key;
    std::string WebAddresses::*field;
    const char* def;
};

constexpr Address kAddresses[] = {
    {"Web Site Address", &WebAddresses::webSite, "https://www.quillmark.com/"},
    {"ORXL Date Address", &WebAddresses::orxlDate, "https://www.quillmark.com/qmdownloads/orxl/ORXLDate.txt"},
    {"ORXL Archive Address", &WebAddresses::orxlArchive, "https://www.quillmark.com/qmdownloads/orxl/orxl.zip"},
};

}  // namespace

WebAddresses LoadWebAddresses() {
    WebAddresses addresses;
    for (const Address& a : kAddresses) {
        addresses.*a.field = editor::CQMEditorApp::GetProfileString("QMEditor", a.key, a.def, 261, "quillsgml.ini");
    }
    return addresses;
}

// Zero counts as on: limits of 0 lines and -1 blanks give true.
bool SmartHighlighting(const EditorOptions& options) { return options.skipHiLines >= 0 || options.skipHiSpaces >= 0; }

void SetSmartHighlighting(EditorOptions& options, bool on) {
    options.skipHiLines = on ? 2 : -1;
    options.skipHiSpaces = on ? 50 : -1;
}

}  // namespace editor::shell
