// Saves a table as a spreadsheet file in a process of its own, so a test can end it at a
// fault point of the atomic writer: tables_writer <markup file> <spreadsheet file>.
// Exit code 0 when the file was written.
#include <string>

#include "platform/file_io.h"
#include "tables/table_grid.h"
#include "tables/xml_parser.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const auto markup = win::ReadFileBytes(argv[1]);
    if (!markup) return 2;
    tables::TableGrid grid;
    tables::QMCXMLParser parser;
    parser.SetGrid(&grid);
    if (parser.LoadTableMarkup(markup->c_str()) != 1) return 2;
    parser.SetVocabulary(0);
    return parser.SaveSpreadsheet(argv[2], 0) ? 0 : 1;
}
