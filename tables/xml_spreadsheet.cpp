// The spreadsheet side of QMCXMLParser: XML Spreadsheet 2003 files read into a grid and
// written from it.
#include <cstring>
#include <optional>
#include <vector>

#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "tables/xml_parser.h"

namespace tables {
namespace {

constexpr int kDefaultFontPoints = 10;
// With kDefaultFontPoints this gives the default font height in pixels; PrepareSheet does the
// conversion in integers.
constexpr int kScreenDpi = 96;
// What a sheet costs of a file's budget (its tab, defaults and headings).
constexpr long long kSheetUnits = 1024;

// StripTags of the print-preparation library (the hold in force, else loaded for the call);
// without it the tags stay.
void StripKnownTags(std::string& text) {
    // A hold made here has to live until the function returns, because prep refers to it during
    // the stripTags call; a hold already in force is reused.
    std::optional<PrepLibraryHold> own;
    if (PrepLibraryHold::Active() == nullptr) own.emplace();
    const PrepLibraryHold& prep = *PrepLibraryHold::Active();
    if (prep.stripTags == nullptr) return;
    // The library edits a NUL-terminated buffer in place, so the text goes through a writable copy
    // and is read back up to the first NUL.
    std::vector<char> bytes(text.begin(), text.end());
    bytes.push_back('\0');
    prep.stripTags(bytes.data());
    text.assign(bytes.data());
}

// Whether the "&" at `at` starts a character reference ("&name;", "&#10;").
bool StartsReference(const std::string& text, std::size_t at) {
    const std::size_t end = text.find(';', at);
    // At most seven characters may stand between "&" and ";": "&#10;" passes, while "&;" and an
    // "&" with a distant semicolon count as plain text.
    if (end == std::string::npos || end == at + 1 || end - at > 8) return false;
    for (std::size_t i = at + 1; i < end; ++i) {
        const char c = text[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#')) return false;
    }
    return true;
}

}  // namespace

bool QMCXMLParser::ConvertForSpreadsheet(std::string& text) {
    const std::string before = text;
    StripKnownTags(text);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Tested before the "<" branch, which would otherwise escape the tag into visible text.
        // Adding 5 here and 1 in the loop header skips its six characters.
        if (text.compare(i, 6, "<BRK/>") == 0) {
            out += "&#10;";
            i += 5;
        } else if (c == '\x14' || c == '\n') {
            out += "&#10;";
        } else if (c == '&') {
            // An existing reference keeps its "&", so "&amp;" does not turn into "&amp;amp;"; the
            // rest of it is copied as ordinary characters.
            out += StartsReference(text, i) ? "&" : "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') {
            out += c;
        }
    }
    text = std::move(out);
    return text != before;
}

std::string QMCXMLParser::SpreadsheetBytes(int mode) {
    if (grid_ == nullptr) return {};
    // Held for the write, so each cell's tag stripping finds the library loaded.
    const PrepLibraryHold prep;
    QMCOXParser tree;
    BuildTree(tree, mode);
    const std::string text = tree.WriteToText();
    FreeStyles();
    return markup_ ? text : win::Cp1252ToUtf8(text);
}

bool QMCXMLParser::SaveSpreadsheet(std::string_view fileName, int mode) {
    const std::string bytes = SpreadsheetBytes(mode);
    // Empty bytes stop the save before the replace, so an existing file is not overwritten with
    // nothing.
    return !bytes.empty() && win::ReplaceFileBytes(fileName, bytes);
}

namespace {

// Element names written with the spreadsheet namespace's prefix ("ss:Worksheet", as some
// programs write them) read as the bare names.
void DropSpreadsheetPrefix(XmlObject& object) {
    constexpr std::string_view kPrefix = "ss:";
    if (object.kind == XmlObject::kElement && object.name.compare(0, kPrefix.size(), kPrefix) == 0)
        object.name.erase(0, kPrefix.size());
    // Recursion covers the whole tree, so later lookups by bare name match at every depth;
    // attribute names keep their prefix.
    for (auto& child : object.children) DropSpreadsheetPrefix(*child);
}

}  // namespace

bool QMCXMLParser::LoadSpreadsheet(std::string_view fileName) {
    if (grid_ == nullptr) return false;
    const auto bytes = win::ReadFileBytes(fileName);
    return ReadSpreadsheet(bytes ? std::optional<std::string_view>(*bytes) : std::nullopt);
}

bool QMCXMLParser::LoadSpreadsheetBytes(std::string_view bytes) { return grid_ != nullptr && ReadSpreadsheet(bytes); }

bool QMCXMLParser::ReadSpreadsheet(std::optional<std::string_view> bytes) {
    // The spreadsheet names are tried first and the markup names second; the vocabulary tried last
    // stays in force after the call, since reading the workbook looks names up through it.
    SetVocabulary(0);
    QMCOXParser tree;
    StartBudget(0);
    if (bytes) {
        StartBudget(bytes->size());
        const std::string text = win::Utf8ToCp1252(*bytes);
        tree.Parse(text.c_str());
        // Copied out because the tree is local. A parse error alone does not end the read; only a
        // missing workbook element does.
        lastError_ = tree.Error();
        DropSpreadsheetPrefix(tree.Root());
    }
    const XmlObject* workbook = tree.RootElement(NameOf(kWorkbook));
    if (workbook == nullptr) {
        SetVocabulary(1);
        workbook = tree.RootElement(NameOf(kWorkbook));
    }
    if (workbook == nullptr) return false;
    return ReadWorkbook(*workbook);
}

bool QMCXMLParser::ReadWorkbook(const XmlObject& workbook) {
    // Indexed before any worksheet is read, so cells can find their styles by id.
    IndexStyles(workbook.Child(NameOf(kStyles)));
    bool first = true;
    for (const auto& child : workbook.children) {
        if (child->kind != XmlObject::kElement) continue;
        if (child->name == NameOf(kWorksheet)) {
            if (!Spend(kSheetUnits)) return false;
            // The first worksheet takes the sheet the grid already has and later ones add their
            // own. Starting from one sheet, the second worksheet makes the count 2, gets tab 2 and
            // is selected as index 1.
            if (first) grid_->SetTabWidth(200);
            else grid_->SetNumberSheets(grid_->GetNumberSheets() + 1);
            first = false;
            const std::string* name = child->Attribute(NameOf(kName));
            const int sheets = grid_->GetNumberSheets();
            grid_->AddTab(name != nullptr ? *name : "Sheet " + std::to_string(sheets), sheets);
            grid_->SetSheetNumber(sheets - 1);
            if (const XmlObject* table = child->Child(NameOf(kTable))) {
                PrepareSheet();
                if (!ReadTable(*table)) return false;
            }
        } else if (const XmlObject* table = workbook.Child(NameOf(kTable))) {
            PrepareSheet();
            if (!ReadTable(*table)) return false;
        }
    }
    for (int sheet = 0; sheet < grid_->GetNumberSheets(); ++sheet) {
        grid_->SetSheetNumber(sheet);
        grid_->SetPaintMode(true);
    }
    grid_->SetSheetNumber(0);
    return true;
}

// Works on the currently selected sheet, so SetSheetNumber comes first, and ReadTable follows once
// the defaults are in place.
void QMCXMLParser::PrepareSheet() {
    grid_->SetTH_Height(26);
    grid_->SetSH_Width(17);
    grid_->SetDefColWidth(64);
    grid_->SetDefRowHeight(17);
    GridCell defaults;
    // The default cell is fetched, changed and stored back, so attributes not set here keep their
    // values.
    grid_->GetGridDefault(defaults);
    win::LOGFONTA font{};
    // 96 * 10 / 72 is 13 in integer division, so the height is -13; a negative lfHeight asks
    // Windows for character height rather than cell height.
    font.lfHeight = -(kScreenDpi * kDefaultFontPoints / 72);
    font.lfWeight = 400;
    std::strncpy(font.lfFaceName, "Arial", sizeof font.lfFaceName - 1);
    defaults.SetFont(font);
    defaults.SetAlignment(kAlignLeft | kAlignBottom);
    grid_->SetGridDefault(defaults);
}

}  // namespace tables
