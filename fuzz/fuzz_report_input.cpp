// A validated report's input of any bytes, written as both the web page and the workbook:
// the page always parses as XML.
#include <pugixml.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "explorer/reports/clsWebExcel.h"
#include "fuzz/scratch.h"

// fontconfig keeps its parsed configuration for the life of the process (the entry of
// testkit/sanitizers/lsan.supp, which the fuzz runs do not read).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qmfuzz::fs::path folder = qmfuzz::DriveC() / "r";
    qmfuzz::EmptyFolder(folder);
    qmfuzz::WriteHost(folder / "in.txt", std::string(reinterpret_cast<const char*>(data), size));
    Reports::clsWebExcel w;
    Reports::WebExcel_Specs s = w.GetWebExcel_Specs();
    s.HTM_CreateFile = s.XLS_CreateFile = true;
    s.InputFileName = "C:\\r\\in.txt";
    s.HTM_FileName = "C:\\r\\out.htm";
    s.XLS_FileName = "C:\\r\\out.xlsx";
    s.HTM_PageTitle = s.XLS_WorksheetTabName = s.ProgressBarMessage = "Fuzz";
    s.HTM_ColorByKeyField = s.XLS_ColorByKeyField = s.XLS_BoldLinesBetweenKeys = true;
    w.LetWebExcel_Specs(s);
    for (std::int16_t c = 1; c <= 4; ++c) {
        const std::string address(1, static_cast<char>('A' + c - 1));
        w.AddCellEntry(8, address + "2", address + "2", Reports::STYLE_COLUMN_HEADER, "H", 1, 0, 0);
        w.AddInputField(c, {c, "F", c == 1 ? Reports::KEY : (c == 2 ? Reports::SUB_KEY : Reports::NO_KEY)});
        w.AddOutputField(c, {c, c == 4 ? Reports::OUTPUT_LOOKUP : Reports::OUTPUT_INPUT_FIELD,
                             c == 3 ? Reports::DO_NOT_TREAT_AS_NUMBER : 0, c});
    }
    w.AddCellEntry(0, "A1", "D1", Reports::STYLE_REPORT_HEADER, "Report", 2, 0, 0);
    w.AddLookupEntry(4, "1", "One");
    if (!w.IsEverythingReadyToGo()) std::abort();
    if (!w.CreateTheFiles(0)) return 0;
    const std::string page = qmfuzz::ReadHost(folder / "out.htm");
    if (page.empty()) return 0;
    pugi::xml_document doc;
    if (!doc.load_buffer(page.data(), page.size(), pugi::parse_default, pugi::encoding_latin1)) std::abort();
    return 0;
}
