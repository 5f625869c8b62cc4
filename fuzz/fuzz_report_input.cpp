// A validated report's input of any bytes, written as the web page: the page always parses
// as XML. (The workbook of the same report, and the run writing both, are the workbook
// target's.)
#include <pugixml.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/report_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!qmfuzz::WriteReportFiles(std::string_view(reinterpret_cast<const char*>(data), size),
                                  qmfuzz::ReportOutputs::Page))
        return 0;
    const std::string page = qmfuzz::ReadHost(qmfuzz::ReportFolder() / "out.htm");
    if (page.empty()) return 0;
    pugi::xml_document doc;
    if (!doc.load_buffer(page.data(), page.size(), pugi::parse_default, pugi::encoding_latin1)) std::abort();
    return 0;
}
