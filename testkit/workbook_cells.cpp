/*
 * Reads single cells from a workbook's first worksheet. The constructor unzips the sheet and the
 * shared texts once; Value parses the sheet anew on each call and turns to the shared texts just
 * for cells that refer to them.
 */
#include "testkit/workbook_cells.h"

#include <pugixml.hpp>

#include "platform/zip.h"

namespace testkit {

namespace {

// The text of a string item: its runs' texts one after the other.
std::string ItemText(const pugi::xml_node& item) {
    std::string text;
    for (const pugi::xpath_node& t : item.select_nodes(".//*[local-name()='t']")) text += t.node().text().get();
    return text;
}

}  // namespace

WorkbookCells::WorkbookCells(const std::string& fileBytes)
    : sheet_(win::zip::ReadMember(fileBytes, "xl/worksheets/sheet1.xml").value_or("")),
      texts_(win::zip::ReadMember(fileBytes, "xl/sharedStrings.xml").value_or("")) {}

std::string WorkbookCells::Value(const std::string& ref) const {
    pugi::xml_document sheet;
    if (!sheet.load_string(sheet_.c_str())) return {};
    // Matches by local name, so a namespace prefix on the elements does not hide a cell.
    const pugi::xml_node cell = sheet.select_node(("//*[local-name()='c'][@r='" + ref + "']").c_str()).node();
    const std::string type = cell.attribute("t").value();
    if (type == "inlineStr") return ItemText(cell.child("is"));
    const std::string value = cell.child("v").text().get();
    if (type != "s") return value;
    pugi::xml_document texts;
    if (!texts.load_string(texts_.c_str())) return {};
    // A shared cell holds a zero-based position, not text: "2" counts down past two items and
    // returns the third. A position past the end gives an empty result.
    std::size_t index = std::stoul(value);
    for (const pugi::xml_node& item : texts.child("sst").children("si"))
        if (index-- == 0) return ItemText(item);
    return {};
}

}  // namespace testkit
