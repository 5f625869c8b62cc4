/*
 * Rewrites the first worksheet of a spreadsheet as a Word table and finds the spreadsheet file
 * saved for a numbered table. WordTable notes the styles that carry borders and the column widths,
 * then places the sheet's sparse cells in a grid of rows keyed by column number. It walks that
 * grid last, and CellXml and CellRuns write the cells with their properties and text. Rows and
 * columns count from 1 as in the sheet while the vectors count from 0, hence the subtractions of
 * one.
 */
#include "explorer/printing/DocxTables.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include <pugixml.hpp>

#include "platform/file_io.h"
#include "platform/find.h"

namespace Docx {

namespace {

// Sheet widths are in points and Word's dxa widths in twips, so the default of 48 points is
// written as 960.
constexpr int kTwipsPerPoint = 20;
constexpr int kDefaultColumnPoints = 48;  // a sheet's default column of 64 pixels

// Text of a cell as element content, its line feeds as breaks.
std::string CellRuns(const std::string& text) {
    std::string runs = "<w:r>";
    std::string piece;
    // With nothing gathered this writes nothing, so two line feeds in a row give two breaks and no
    // empty text element between them.
    const auto flush = [&] {
        if (!piece.empty()) runs += "<w:t xml:space=\"preserve\">" + piece + "</w:t>";
        piece.clear();
    };
    for (const char c : text) {
        if (c == '\n') {
            flush();
            runs += "<w:br/>";
        } else if (c == '&') {
            piece += "&amp;";
        } else if (c == '<') {
            piece += "&lt;";
        } else if (c == '>') {
            piece += "&gt;";
        } else if (c != '\r') {
            // A carriage return is dropped, so a CR LF pair gives one break.
            piece += c;
        }
    }
    flush();
    return runs + "</w:r>";
}

struct Cell {
    int span = 1;
    int down = 0;            // rows the cell covers below
    bool continued = false;  // a covered cell of a vertical merge
    bool lines = false;
    std::string text;
};

std::string CellXml(const Cell& cell, int width) {
    // The schema fixes the order of these properties: width, span, vertical merge, then borders.
    std::string properties = "<w:tcW w:w=\"" + std::to_string(width) + "\" w:type=\"dxa\"/>";
    if (cell.span > 1) properties += "<w:gridSpan w:val=\"" + std::to_string(cell.span) + "\"/>";
    if (cell.continued) properties += "<w:vMerge/>";
    else if (cell.down > 0) properties += "<w:vMerge w:val=\"restart\"/>";
    if (cell.lines) {
        properties += "<w:tcBorders>";
        for (const char* side : {"top", "left", "bottom", "right"})
            properties += std::string("<w:") + side + " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>";
        properties += "</w:tcBorders>";
    }
    // A Word cell must hold a paragraph, so a covered cell still gets an empty one; the text stays
    // in the cell that starts the merge.
    return "<w:tc><w:tcPr>" + properties + "</w:tcPr><w:p>" + (cell.continued ? "" : CellRuns(cell.text)) +
           "</w:p></w:tc>";
}

}  // namespace

std::optional<std::string> WordTable(const std::string& spreadsheet, int headerRows) {
    pugi::xml_document document;
    if (!document.load_buffer(spreadsheet.data(), spreadsheet.size())) return std::nullopt;
    const pugi::xml_node workbook = document.child("Workbook");
    const pugi::xml_node table = workbook.child("Worksheet").child("Table");
    if (!table) return std::nullopt;
    // Style IDs with at least one border. Which sides it names is not kept, so a cell in such a
    // style gets lines on all four.
    std::set<std::string> lined;
    for (const pugi::xml_node style : workbook.child("Styles").children("Style"))
        if (style.child("Borders").child("Border")) lined.insert(style.attribute("ss:ID").value());

    const int columns = std::max(table.attribute("ss:ExpandedColumnCount").as_int(), 0);
    const int rowCount = std::max(table.attribute("ss:ExpandedRowCount").as_int(), 0);
    // The counts size the vectors below, so a missing, negative or oversized one gives no table.
    if (columns == 0 || rowCount == 0 || columns > 16384 || rowCount > 1048576) return std::nullopt;
    std::vector<int> widths(static_cast<std::size_t>(columns), kDefaultColumnPoints * kTwipsPerPoint);
    int col = 0;
    for (const pugi::xml_node column : table.children("Column")) {
        col = column.attribute("ss:Index") ? column.attribute("ss:Index").as_int() : col + 1;
        const int span = std::max(column.attribute("ss:Span").as_int(), 0);
        // A column without a width keeps the default, but its number has already moved the count
        // on.
        if (!column.attribute("ss:Width")) continue;
        // Column 3 with a span of 2 sets columns 3, 4 and 5; numbers outside the grid are skipped.
        // Widths are cut to whole twips, so 50.33 points give 1006.
        for (int c = col; c <= col + span; ++c)
            if (c >= 1 && c <= columns)
                widths[std::size_t(c - 1)] =
                    static_cast<int>(column.attribute("ss:Width").as_double() * kTwipsPerPoint);
    }

    // The grid of cells, covered cells of vertical merges marked continued.
    std::vector<std::map<int, Cell>> rows(static_cast<std::size_t>(rowCount));
    int rowNumber = 0;
    for (const pugi::xml_node row : table.children("Row")) {
        rowNumber = row.attribute("ss:Index") ? row.attribute("ss:Index").as_int() : rowNumber + 1;
        if (rowNumber < 1 || rowNumber > rowCount) continue;
        int cellNumber = 0, merge = 0;
        for (const pugi::xml_node cellNode : row.children("Cell")) {
            // Here merge still belongs to the cell before, so it must be read before the next line
            // replaces it. After a cell in column 2 with MergeAcross 2, the next one lands in 2 +
            // 1 + 2 = 5.
            cellNumber =
                cellNode.attribute("ss:Index") ? cellNode.attribute("ss:Index").as_int() : cellNumber + 1 + merge;
            merge = std::max(cellNode.attribute("ss:MergeAcross").as_int(), 0);
            if (cellNumber < 1 || cellNumber > columns) continue;
            Cell cell;
            // Spans are cut at the grid's edge, which keeps the width sum below inside the vector:
            // with 5 columns, a cell in column 4 with MergeAcross 3 spans 2.
            cell.span = std::min(merge + 1, columns - cellNumber + 1);
            cell.down = std::min(std::max(cellNode.attribute("ss:MergeDown").as_int(), 0), rowCount - rowNumber);
            cell.lines = lined.count(cellNode.attribute("ss:StyleID").value()) > 0;
            cell.text = cellNode.child("Data").text().get();
            for (int below = 1; below <= cell.down; ++below) {
                // The covered copy keeps the span and the lines, so the merged block has the same
                // width and borders in the rows below.
                Cell covered = cell;
                covered.continued = true;
                covered.down = 0;
                rows[std::size_t(rowNumber - 1 + below)][cellNumber] = covered;
            }
            rows[std::size_t(rowNumber - 1)][cellNumber] = cell;
        }
    }

    std::string out =
        "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>";
    for (const int width : widths) out += "<w:gridCol w:w=\"" + std::to_string(width) + "\"/>";
    out += "</w:tblGrid>";
    for (int r = 0; r < rowCount; ++r) {
        out += "<w:tr>";
        if (r < headerRows) out += "<w:trPr><w:tblHeader/></w:trPr>";
        for (int c = 1; c <= columns;) {
            const auto found = rows[std::size_t(r)].find(c);
            // A column without a cell becomes a blank one of span 1, so a row the sheet left out
            // still fills the grid.
            const Cell cell = found != rows[std::size_t(r)].end() ? found->second : Cell{};
            int width = 0;
            for (int k = c; k < c + cell.span; ++k) width += widths[std::size_t(k - 1)];
            out += CellXml(cell, width);
            c += cell.span;
        }
        out += "</w:tr>";
    }
    return out + "</w:tbl>";
}

std::optional<std::string> TableFileOf(const std::string& path, int number) {
    const std::size_t slash = path.find_last_of('\\');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // A name without a dot stays whole, since npos asks substr for the full length.
    name = name.substr(0, name.find_last_of('.'));
    char pattern[32];
    // Table 7 of JOB.PRN is looked for as JOB_T007_*.xml; the first match is taken.
    std::snprintf(pattern, sizeof pattern, "_T%03d_*.xml", number);
    win::WIN32_FIND_DATA data{};
    const win::HANDLE search = win::FindFirstFile((folder + "\\" + name + pattern).c_str(), &data);
    if (search == win::INVALID_HANDLE_VALUE) return std::nullopt;
    const std::string found = data.cFileName;
    win::FindClose(search);
    return win::ReadFileBytes(folder + "\\" + found);
}

}  // namespace Docx
