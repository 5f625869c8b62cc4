// A spreadsheet file of any bytes read into a grid and written as a spreadsheet: what is
// written parses as XML and reads back into the same cells.
#include <cstdint>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "fuzz/scratch.h"
#include "platform/modules.h"
#include "tables/ox_parser.h"
#include "tables/table_grid.h"
#include "tables/xml_parser.h"

// Kept loaded: the writer loads the print-preparation library (and it the tag library) for each save, and the fuzzer
// reads the coverage counters of every library it has seen, also after an unload.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qmfuzz::Root();
    qmfuzz::KeepTagLibraryLoaded();
    win::LoadLibrary("QmPrep32.dll");
    return 0;
}

// Sheets of more cells are read but neither written nor read back: the write, the second
// read and the comparison cost some 40 microseconds a cell here, and a sheet of a few
// hundred bytes can hold a hundred thousand cells; the same code runs for every smaller
// sheet.
constexpr long long kMaxComparedCells = 256;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qmfuzz::Root();
    tables::TableGrid grid;
    tables::QMCXMLParser parser;
    parser.SetGrid(&grid);
    if (!parser.LoadSpreadsheetBytes(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    long long cells = 0;
    for (int sheet = 0; sheet < grid.GetNumberSheets(); ++sheet) {
        grid.SetSheetNumber(sheet);
        cells += static_cast<long long>(grid.GetNumberCols()) * grid.GetNumberRows();
    }
    grid.SetSheetNumber(0);
    if (cells > kMaxComparedCells) return 0;
    parser.SetVocabulary(0);
    const std::string written = parser.SpreadsheetBytes(0);
    if (written.empty()) return 0;
    pugi::xml_document document;
    if (!document.load_buffer(written.data(), written.size()))
        qmfuzz::Finding("a written spreadsheet does not parse", written);
    tables::TableGrid again;
    tables::QMCXMLParser reader;
    reader.SetGrid(&again);
    if (!reader.LoadSpreadsheetBytes(written)) qmfuzz::Finding("a written spreadsheet does not read", written);
    // One load of the stripping library for every cell compared, as a save holds it.
    const tables::PrepLibraryHold prep;
    for (int sheet = 0; sheet < grid.GetNumberSheets(); ++sheet) {
        grid.SetSheetNumber(sheet);
        again.SetSheetNumber(sheet);
        for (int row = 0; row < grid.GetNumberRows(); ++row)
            for (int col = 0; col < grid.GetNumberCols(); ++col) {
                if (grid.IsJoinedCell(col, row)) continue;
                std::string text = grid.QuickGetText(col, row);
                tables::QMCXMLParser::ConvertForSpreadsheet(text);
                std::string back = again.QuickGetText(col, row);
                tables::QMCXMLParser::ConvertForSpreadsheet(back);
                if (text != back) qmfuzz::Finding("a cell reads back otherwise", text + " / " + back);
            }
    }
    return 0;
}
