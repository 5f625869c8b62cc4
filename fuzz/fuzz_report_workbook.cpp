// A validated report's input of any bytes, written as the web page and the workbook: the
// archive opens, and every member it holds, the parts and their relationships, parses as
// XML.
#include <zip.h>

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/report_files.h"

namespace {

// The member's bytes; false when it cannot be read whole.
bool ReadMember(zip_t* archive, zip_uint64_t index, std::string& bytes) {
    zip_stat_t stat;
    if (zip_stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) return false;
    zip_file_t* member = zip_fopen_index(archive, index, 0);
    if (member == nullptr) return false;
    bytes.assign(stat.size, '\0');
    const zip_int64_t read = stat.size == 0 ? 0 : zip_fread(member, bytes.data(), stat.size);
    zip_fclose(member);
    return read == static_cast<zip_int64_t>(stat.size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (!qmfuzz::WriteReportFiles(input, qmfuzz::ReportOutputs::PageAndWorkbook)) return 0;
    // An input without lines writes no file.
    const std::string workbook = qmfuzz::ReadHost(qmfuzz::ReportFolder() / "out.xlsx");
    if (workbook.empty()) return 0;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(workbook.data(), workbook.size(), 0, &error);
    zip_t* archive = source == nullptr ? nullptr : zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) {
        if (source != nullptr) zip_source_free(source);
        zip_error_fini(&error);
        qmfuzz::Finding("the workbook does not open as an archive", input);
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count <= 0) qmfuzz::Finding("the workbook holds no member", input);
    // One document parses every member, each where its bytes lie (they outlive it).
    std::string bytes;
    pugi::xml_document doc;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (name == nullptr || !ReadMember(archive, static_cast<zip_uint64_t>(i), bytes))
            qmfuzz::Finding("a member of the workbook cannot be read", input);
        if (!doc.load_buffer_inplace(bytes.data(), bytes.size()))
            qmfuzz::Finding(std::string("a member is not XML: ") + name, input);
    }
    zip_close(archive);
    zip_error_fini(&error);
    return 0;
}
