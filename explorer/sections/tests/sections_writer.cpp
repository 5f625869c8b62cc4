// Runs one writer of the section operations in a process of its own, so a test can end it
// at a fault point of the atomic writer: sections_writer <program folder> <operation> ...
//   replace <path> <search> <replacement>   revise <path>   stripadd <path>
//   log <base path>   merge <source folder> <job folder> <section>...
//   rename <job folder> <old> <new>   template <template folder> <name> <new number>
//   props <path> <title>
// Prompts are answered as a batch run answers them. Exit code 0 when the writer succeeded.
#include <cstring>
#include <string>
#include <vector>

#include "explorer/base/Lib_TagScan.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/PullTable.h"
#include "explorer/sections/FileIO_Merge.h"
#include "explorer/sections/FileIO_Rename.h"
#include "explorer/sections/FileIO_Revisions.h"
#include "explorer/sections/FileIO_Search.h"
#include "explorer/sections/FileIO_SectionFiles.h"
#include "explorer/sections/SectionProperties.h"
#include "platform/ui.h"

namespace {

ProjRec Job(const std::string& folder) {
    return {.Name = folder.substr(folder.rfind('\\') + 1), .PType = Projects::kJob, .path = folder};
}

bool Merge(const std::vector<std::string>& args) {
    SortCollection list;
    for (std::size_t i = 2; i < args.size(); ++i) list.Add(args[i], 0);
    const ProjRec job = Job(args[1]);
    SortCollection pullTable;
    SortCollection outline;
    if (FileIO::GetPullTableAndOutlineCollections(job, pullTable, &outline, true) == 0) return false;
    return FileIO::MrgCheckCopyAndUpdate(list, ProjRec{}, job, pullTable, &outline, args[0]) > 0;
}

bool Run(const std::string& operation, const std::vector<std::string>& args) {
    if (operation == "replace") return Lib::ReplaceText(args[0], args[1], args[2], true, false, true, 0) == 0;
    if (operation == "revise") return FileIO::UpdateRevisedSections(args[0], "", "", false) == FileIO::kRevised;
    if (operation == "stripadd") {
        std::string text;
        return Lib::StripAddTags(args[0], "", text);
    }
    if (operation == "log") return FileIO::WriteLogFile(args[0], "Begin file processing", "Execute Revisions", "");
    if (operation == "merge") return Merge(args);
    if (operation == "rename") return FileIO::RenameSection(Job(args[0]), args[1], args[2], true, true, true, true);
    if (operation == "props")
        return FileIO::SaveSectionText(args[0], args[1], std::nullopt) == FileIO::SectionSave::Saved;
    if (operation == "template") return FileIO::MakeTemplateSection(args[1], args[0], args[2], Projects::CurProj());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    ui::SetHandler(ui::MakeBatchHandler());
    Startup::Globals().sProgramFolder = argv[1];
    Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
    Projects::CurProj() = {.Name = "HOSPITAL", .PType = Projects::kJob, .path = "C:\\QM\\Jobs\\HOSPITAL"};
    MainWindow::Settings().bTailorAddedSecs = false;
    return Run(argv[2], std::vector<std::string>(argv + 3, argv + argc)) ? 0 : 1;
}
