// Runs one writer of tailoring in a process of its own, so a test can end it at a fault
// point of the atomic writer: tailoring_writer <program folder> <operation> <path> ...
//   rewrite <section> <dropped option>...   report <file>   workfile <file>
//   move <file> (the export's move of <file>.src onto it)
// Exit code 0 when the writer succeeded.
#include <string>
#include <vector>

#include "explorer/base/StartupGlobals.h"
#include "explorer/reports/ExportDialog.h"
#include "explorer/tailoring/TaiMarkup.h"
#include "explorer/tailoring/TailorFiles.h"
#include "explorer/tailoring/TailorReport.h"
#include "explorer/tailoring/TailorRewrite.h"
#include "platform/file_io.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace {

const std::vector<Tailoring::OptionRow> kRows = {{"01 10 00", "SUMMARY", "A", "2"}, {"03 30 00", "CONCRETE", "C", "1"}};

bool Rewrite(const std::string& path, const std::vector<std::string>& dropped) {
    SortCollection options;
    Tailoring::GatherTailorOptions(win::ReadFileBytes(path).value_or(""), options);
    for (const std::string& name : dropped) {
        const std::int16_t at = options.Match(name, false);
        if (at > 0) options.ItemAs<SOTaiOptRec>(at)->Remove(true);
    }
    return Tailoring::ProcessSectionForTailorOptions(path, options) == Tailoring::RewriteResult::Rewritten;
}

bool Write(const std::string& path, const std::string& text) {
    try {
        Tailoring::ReplaceOrRaise(path, text);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

bool Move(const std::string& path) {
    const std::size_t slash = path.rfind('\\');
    const std::string folder = path.substr(0, slash + 1), name = path.substr(slash + 1);
    Reports::ExportResult result;
    result.CopyAndThenDelete(folder, name + ".src", folder, name, "Comma Delimited");
    return !result.Attachments().empty();
}

bool Run(const std::string& operation, const std::string& path, const std::vector<std::string>& rest) {
    if (operation == "rewrite") return Rewrite(path, rest);
    if (operation == "report") return Write(path, Tailoring::TailorReportText(kRows, false));
    if (operation == "workfile") return Write(path, Tailoring::OptionDataText(kRows));
    if (operation == "move") return Move(path);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    ui::SetHandler(ui::MakeBatchHandler());
    Startup::Globals().sProgramFolder = argv[1];
    Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
    return Run(argv[2], argv[3], std::vector<std::string>(argv + 4, argv + argc)) ? 0 : 1;
}
