// A workbook block of any bytes read into a grid, written, read again and written again:
// the two writes are the same bytes.
#include <cstdint>
#include <string>

#include "fuzz/scratch.h"
#include "tables/table_grid.h"
#include "tables/xml_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qmfuzz::Root();
    const std::string text = qmfuzz::UpToNul(std::string(reinterpret_cast<const char*>(data), size));
    tables::TableGrid grid;
    tables::QMCXMLParser parser;
    parser.SetGrid(&grid);
    if (parser.LoadTableMarkup(text.c_str()) != 1) return 0;
    // Huge but legal counts are read; writing them out would only measure the machine.
    if (static_cast<long long>(grid.GetNumberCols()) * grid.GetNumberRows() > 100000) return 0;
    const std::string first = parser.SaveTableMarkup(2);
    tables::TableGrid again;
    tables::QMCXMLParser reader;
    reader.SetGrid(&again);
    if (reader.LoadTableMarkup(first.c_str()) != 1) qmfuzz::Finding("a written block does not read", first);
    if (reader.SaveTableMarkup(2) != first) qmfuzz::Finding("a block written again differs", first);
    return 0;
}
