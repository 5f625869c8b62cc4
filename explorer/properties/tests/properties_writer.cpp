// Runs one save of the properties dialog in a process of its own, so a test can end it at a
// fault point of the atomic writer: properties_writer <program folder> <operation> <name>
//   newjob   a new job of that name in C:\QM        newmaster   a new master of that name
//   editjob  the job of that name with a new title and an RTF cover page
//   editmaster  the master of that name with a new title, unified submittals and MasterFormat 2004
//   movejob  the job of that name moved from C:\QM to the working directory C:\QM2
//   openjob  the properties of the job of that name opened and closed, nothing changed
// Prompts are answered as a batch run answers them. Exit code 0 when the save succeeded.
#include <string>

#include "explorer/base/Print_OptionBits.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/properties/ProjProps.h"
#include "platform/ui.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    ui::SetHandler(ui::MakeBatchHandler());
    Startup::Globals().sProgramFolder = argv[1];
    Startup::Globals().sIniFolder = "C:\\INI";
    Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
    const std::string operation = argv[2];
    const std::string name = argv[3];
    Projects::gWorkDirs() = {"c:\\qm", "c:\\qm2"};
    Projects::gCnMasters() = std::make_shared<CnMasters>();
    Projects::gJobs().emplace_back();
    Properties::ProjProps dialog;
    const bool job = operation != "newmaster" && operation != "editmaster";
    dialog.Mode = operation.rfind("edit", 0) == 0 || operation == "movejob" || operation == "openjob" ? 1 : 0;
    dialog.PType = job ? Projects::kJob : Projects::kMaster;
    if (dialog.Mode == 1)
        Projects::CurProj() = {.Name = name,
                               .PType = dialog.PType,
                               .path = std::string(job ? "C:\\QM\\JOBS\\" : "C:\\QM\\MASTERS\\") + name};
    {
        Print::IgnoreClicks ignore(Print::SharedClicks());
        dialog.Form_Load();
    }
    if (operation == "openjob") return 0;
    if (dialog.Mode == 0) {
        dialog.C(job ? "txtJName" : "txtMName").text = name;
        dialog.C(job ? "txtJTitle" : "txtMTitle").text = "New " + name;
    } else if (operation == "editmaster") {
        dialog.C("txtMTitle").text = "Edited " + name;
        dialog.SetCheck("chkMUniformat", true);
        dialog.Select("optMF04");
    } else if (operation == "movejob") {
        dialog.Choose("cbJDirs", 1);
    } else {
        dialog.C("txtJTitle").text = "Edited " + name;
        dialog.C("chkRCover").enabled = true;
        dialog.SetCheck("chkRCover", true);
        dialog.C("txtCover").text = "cover";
    }
    dialog.btnOK_Click();
    return dialog.OK ? 0 : 1;
}
