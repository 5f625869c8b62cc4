// WPHF.TMP, the header and footer texts the publishing template reads.
#include <cstring>
#include <string_view>
#include <utility>

#include "explorer/base/DebugTrace.h"
#include "explorer/base/PrinterInfo.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/common/Tools_TextPrompt.h"
#include "explorer/printing/WrdQuill.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "platform/file_io.h"
#include "platform/vb_error.h"

namespace WrdQuill {

namespace {

// The field up to its first NUL.
template <std::size_t N>
std::string_view Field(const char (&field)[N]) {
    // The search stops at the array's size, so a field filled to its last byte without a NUL is
    // taken whole. The view borrows the field's memory and must not outlive it.
    return std::string_view(field, strnlen(field, N));
}

std::string Cleaned(std::string_view field) { return Tools::CleanupString(std::string(field)); }

}  // namespace

// Keeps at most two pipes, and so at most three parts, by cutting the line just before the third:
// "a|b|c|d" becomes "a|b|c". Lines with fewer pipes come back unchanged.
std::string EnsurePipeCoherence(const std::string& line) {
    std::string result;
    int pipes = 0;
    for (const char c : line) {
        if (c == '|' && ++pipes == 3) break;
        result += c;
    }
    // The lengths differ only when the loop stopped early, so the trace is written just for lines
    // that were cut.
    if (result.size() != line.size()) {
        DebugTrace::TraceMsg(kTraceLevel, "Too many pipe symbols in string", DebugTrace::DATA);
        DebugTrace::TraceMsg(kTraceLevel, "", DebugTrace::DATA);
        DebugTrace::TraceMsg(kTraceLevel, "String modified from: " + line, DebugTrace::DATA);
        DebugTrace::TraceMsg(kTraceLevel, "                  to: " + result, DebugTrace::DATA);
    }
    return result;
}

void WriteWordPublishTempFile(PrintFormat& format) {
    DebugTrace::TraceScope scope(kTraceLevel, "frmPrint:Sub WriteWordPublishTempFile");
    const ProjRec& proj = Projects::CurProj();
    // Stays zeroed for projects that are not jobs, and is passed on in that state.
    JobHdrInfo jobNfo{};
    if (proj.PType == Projects::kJob) FileIO::GetJobHdrInfo(proj, jobNfo);
    std::string path;
    std::int32_t pType = 0;
    const std::string workDir = Lib::QmWorkDir(proj, path, pType, true);
    ::PrinterInfo printer = Print::ToRecord(Print::ThePrinterInfo());
    // The caller's format goes through this call and the header and footer call before any field
    // is read from it, so the text below reflects whatever they change in it.
    ExternalPrograms_Quillmark::ReadPrntCnfg_ZZ(static_cast<std::int16_t>(proj.PType), 1, proj.Name, proj.path, workDir,
                                                format, printer, jobNfo, "LASTPRNT.DFT", "");
    ExternalPrograms_Quillmark::FillInHeaderFooter_ZZ(format, 0, -1, nullptr);
    // The file is six lines ended by CR LF: name, title, two headers, two footers. Nothing labels
    // them, so their order is what tells them apart. Name and title are cleaned but not limited in
    // pipes.
    std::string text = Cleaned(Field(format.Name)) + "\r\n" + Cleaned(Field(format.Title)) + "\r\n";
    const std::pair<const char*, std::string_view> lines[] = {{"ThePFormat.Header1", Field(format.Header1)},
                                                              {"ThePFormat.Header2", Field(format.Header2)},
                                                              {"ThePFormat.Footer1", Field(format.Footer1)},
                                                              {"ThePFormat.Footer2", Field(format.Footer2)}};
    for (const auto& [name, field] : lines) {
        DebugTrace::TraceMsg(kTraceLevel, name, DebugTrace::BEG);
        text += EnsurePipeCoherence(Cleaned(field)) + "\r\n";
        DebugTrace::TraceMsg(kTraceLevel, name, DebugTrace::END);
    }
    // The file name is joined on directly, so the folder must come with its closing separator.
    const std::string file = Lib::QmPrintDir(proj, true) + "WPHF.TMP";
    // A failed write is raised as an error, as the function returns nothing that could tell the
    // caller.
    if (!win::ReplaceFileBytes(file, text))
        vb::Err().Raise(75, "frmPrint.WriteWordPublishTempFile", "Path/File access error");
}

}  // namespace WrdQuill
