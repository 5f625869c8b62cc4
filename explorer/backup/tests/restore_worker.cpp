// Runs one restore in a process of its own, so a test can end it at a fault point:
//   restore_worker <program folder> <Zip|Normal> <overwrite|merge>
// restores the backup of job ABC in C:\bk over C:\QM\Jobs\ABC; prompts get their default
// answer and the section overwrite form, never shown, its No. Exit code 0 when restored.
#include <memory>
#include <string>

#include "explorer/backup/RestoreProject.h"
#include "explorer/base/CommonForms.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "platform/ui.h"

namespace {

class UnshownConfirm : public CommonForms::ConfirmOverwriteForm {
public:
    std::string FormName() const override { return "dlgConfirmOverwrite"; }
    std::string FormTitle() const override { return "Confirm Overwrite"; }
    int RunModal() override { return 0; }
    void Fill(const CommonForms::ConfirmOverwriteTexts&) override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    ui::SetHandler(ui::MakeBatchHandler());
    CommonForms::RegisterMakers({.dlgConfirmOverwrite = [] { return std::make_unique<UnshownConfirm>(); }});
    Startup::Globals().sProgramFolder = argv[1];
    Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
    const std::string format = argv[2];
    const ProjRec job{.Name = "ABC", .PType = Projects::kJob, .path = "C:\\QM\\Jobs\\ABC"};
    Projects::gWorkDirs() = {"C:\\QM"};
    Projects::gJobs() = {ProjRec{}, job};
    Projects::gCnMasters() = std::make_shared<CnMasters>();
    const Backup::RestoreRequest request{.name = "ABC",
                                         .backupName = "ABC",
                                         .kind = "Job",
                                         .workDir = "C:\\QM",
                                         .folder = "C:\\bk",
                                         .file = format == "Zip" ? "ABC_J.zip" : "ABC_J.QMB",
                                         .format = format,
                                         .overwrite = std::string(argv[3]) == "overwrite"};
    Backup::Session session;
    bool overwrite = request.overwrite;
    return Backup::RestoreJMData(session, request, overwrite) == Backup::kRestored ? 0 : 1;
}
