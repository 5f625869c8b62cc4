// Any bytes as a job's three header files or a master's header, loaded by the properties
// dialog, saved by its OK into a fresh folder and loaded again from there: the second load
// shows what the first one showed.
#include <cstdint>
#include <string>
#include <string_view>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/CommonForms.h"
#include "explorer/base/Print_OptionBits.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/LoadData_Lists.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/properties/ProjProps.h"
#include "fuzz/scratch.h"

namespace {

// The warning box of the program, answered at once.
class QuietWarning : public CommonForms::WarningForm {
public:
    std::string FormName() const override { return "frmWarning"; }
    std::string FormTitle() const override { return "Warning"; }
    int RunModal() override { return 1; }
    void SetCaption(const std::string&) override {}
    void SetMessage(const std::string&) override {}
    void SetSubTitle(const std::string&) override {}
    void SetSubTitleVisible(bool) override {}
    void SetCheckCaption(const std::string&) override {}
    void SetCheckVisible(bool) override {}
    void ShowIcon(CommonForms::WarningIcon) override {}
    void SetNoVisible(bool) override {}
    void SetCancelVisible(bool) override {}

protected:
    void Form_Activate() override {}
};

// What a load shows of the saved fields, each cut at a NUL and trimmed as saving trims it.
std::string Shown(const Properties::ProjProps& dialog) {
    std::string shown;
    auto add = [&](const std::string& text) { shown += textutil::TrimBlanks(qmfuzz::UpToNul(text)) + "\n"; };
    const bool job = dialog.PType == Projects::kJob;
    for (const char* name : job ? std::initializer_list<const char*>{"txtJTitle", "txtContract", "txtLocation",
                                                                     "txtDisc", "medDate", "txtAmdLev"}
                                : std::initializer_list<const char*>{"txtMTitle", "txtVersion", "txtMDisc"})
        add(dialog.C(name).text);
    for (int i = 0; i < Properties::kDivisions; ++i) add(dialog.C(Properties::ProjProps::Indexed("cbSpec", i)).text);
    for (const char* option : {"optUnit(1)", "optUnit(2)", "optUnit(3)", "optMF04", "optAlphaNum", "chkRevEdit"})
        shown += dialog.Checked(option) ? "1" : "0";
    // A cycle row is saved only with its operator: a row without one is kept blank.
    if (job)
        for (int r = 1; r < Properties::kGridRows; ++r) {
            const auto& row = dialog.grid[static_cast<std::size_t>(r)];
            const bool kept = !textutil::TrimBlanks(row[0]).empty();
            for (const std::string& cell : row) add(kept ? cell : std::string());
        }
    return shown;
}

std::string LoadAndShow(const ProjRec& proj, Properties::ProjProps& dialog) {
    Projects::CurProj() = proj;
    dialog.Mode = 1;
    Print::IgnoreClicks ignore(Print::SharedClicks());
    dialog.Form_Load();
    return Shown(dialog);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qmfuzz::DropDriveCapacity();
    qmfuzz::KeepTagLibraryLoaded();
    CommonForms::RegisterMakers({.frmWarning = [] { return std::make_unique<QuietWarning>(); }});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = qmfuzz::SplitPick(data, size);
    if (!input) return 0;
    // Saving adds the header's specifier to the saved list, which every load reads whole:
    // the list is emptied so that each input starts from none rather than from all before it.
    if (!Tools::ReadEntry(LoadData::kSpecifiers, 0).empty())
        Tools::QMDeleteSetting(Tools::kAppName, LoadData::kSpecifiers.section, "");
    const bool job = input->pick & 1;
    // A job and a master each load from a folder of their own that holds just their header
    // files, rewritten in place: its listing stays as it was, as a project's folder does
    // between two loads, and the platform keeps it.
    const char* firstName = job ? "FIRSTJOB" : "FIRSTMASTER";
    const qmfuzz::fs::path first = qmfuzz::DriveC() / "QM" / "JOBS" / firstName;
    const qmfuzz::fs::path second = qmfuzz::DriveC() / "QM" / "JOBS" / "SECOND";
    qmfuzz::EmptyFolder(second / "pulldata");
    qmfuzz::EmptyFolder(second / "prntdata");
    if (job)
        qmfuzz::HoldOnly(first, {{"pulldata/wjob.hdr", input->rest},
                                 {"pulldata/wjob.drv", input->rest},
                                 {"pulldata/wjob2.hdr", input->rest}});
    else qmfuzz::HoldOnly(first, {{"wmaster.hdr", input->rest}});
    Projects::gCnMasters() = std::make_shared<CnMasters>();
    const std::int32_t type = job ? Projects::kJob : Projects::kMaster;
    Properties::ProjProps loaded;
    const std::string before =
        LoadAndShow({.Name = "FIRST", .PType = type, .path = std::string("C:\\QM\\JOBS\\") + firstName}, loaded);
    // Saved into the fresh folder, as the dialog saves its current project.
    Projects::CurProj().path = "C:\\QM\\JOBS\\SECOND";
    Projects::CurProj().Name = "SECOND";
    loaded.C("lblMPath").caption = "C:\\QM\\JOBS\\SECOND";
    loaded.btnOK_Click();
    if (!loaded.OK) return 0;
    Properties::ProjProps again;
    const std::string after = LoadAndShow({.Name = "SECOND", .PType = type, .path = "C:\\QM\\JOBS\\SECOND"}, again);
    if (before != after) qmfuzz::Finding("the second load differs", before + "\n----\n" + after);
    return 0;
}
