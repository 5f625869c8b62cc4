// Carries out one OK of the add-sections wizard in a process of its own, so a test can end
// it at a fault point of the atomic writer: addsections_writer <program folder> <count>
// adds the sections 01001 to 01000 + count of the master C:\QM\Masters\MAST1 to the job
// C:\QM\Jobs\HOSPITAL. Prompts are answered as a batch run answers them. Exit code 0 when
// every row was carried out.
#include <string>

#include "explorer/addsections/AddExecute.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/StartupGlobals.h"
#include "platform/ui.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    ui::SetHandler(ui::MakeBatchHandler());
    Startup::Globals().sProgramFolder = argv[1];
    Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
    MainWindow::Settings().bTailorAddedSecs = false;
    const int count = std::stoi(argv[2]);
    AddSecs::ContentsList contents;
    for (int i = 1; i <= count; ++i)
        contents.SaveItem(AddSecs::kAddSection, "MAST1", std::to_string(1000 + i).insert(0, "0"), "T",
                          "C:\\QM\\Masters\\MAST1");
    const ProjRec job{.Name = "HOSPITAL", .PType = Projects::kJob, .path = "C:\\QM\\Jobs\\HOSPITAL"};
    return AddSecs::CarryOut(contents, {job, true, "MAST1"}) ? 0 : 1;
}
