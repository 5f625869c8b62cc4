// Any bytes as a source master's pull.tbl and as a job's pull.tbl and job.otl, through the
// add-sections wizard: the job's contents loaded, the master's divisions and sections listed,
// every section chosen, and the pending rows carried out. No file may appear, change or go
// outside the master's and the job's folders.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "explorer/addsections/AddContents.h"
#include "explorer/addsections/AddExecute.h"
#include "explorer/addsections/AddSourceLists.h"
#include "explorer/addsections/AddTransfers.h"
#include "explorer/base/CommonForms.h"
#include "explorer/base/MainWindowSettings.h"
#include "fuzz/scratch.h"

namespace {

namespace fs = std::filesystem;

// The overwrite question and the OK to All box, answered Yes to all and OK to All.
class YesToAll : public CommonForms::ConfirmOverwriteForm {
public:
    std::string FormName() const override { return "dlgConfirmOverwrite"; }
    std::string FormTitle() const override { return "Confirm Overwrite"; }
    int RunModal() override {
        answer = 2;
        return 0;
    }
    void Fill(const CommonForms::ConfirmOverwriteTexts&) override {}
};
class OkToAll : public CommonForms::OkAllForm {
public:
    std::string FormName() const override { return "frmOkAll"; }
    std::string FormTitle() const override { return "OK to All"; }
    int RunModal() override {
        choice = 2;
        return 0;
    }
    void SetMessage(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        qmfuzz::DropDriveCapacity();
        qmfuzz::TrustStampsAtOnce();
        qmfuzz::KeepTagLibraryLoaded();
        CommonForms::RegisterMakers({.frmOkAll = [] { return std::make_unique<OkToAll>(); },
                                     .dlgConfirmOverwrite = [] { return std::make_unique<YesToAll>(); }});
        MainWindow::Settings().bTailorAddedSecs = false;
        qmfuzz::WriteHost(qmfuzz::DriveC() / "keep" / "01010.sec", "kept");
        return true;
    }();
    (void)ready;
    const auto input = qmfuzz::SplitPick(data, size);
    if (!input) return 0;
    // The first byte splits the rest between the master's table and the job's two files.
    const std::size_t cut = input->rest.size() * input->pick / 256;
    const fs::path drive = qmfuzz::DriveC();
    const fs::path master = drive / "m";
    const fs::path job = drive / "j";
    // Only the two folders are made again, each holding just its input files (the folders
    // themselves stay, so the platform's listings of them are checked rather than made
    // anew): a run that changes anything outside them stops at the check below, so the
    // rest of the drive is as the first run found it, and what the first run found is the
    // measure of every run.
    const std::string jobFiles = input->rest.substr(cut);
    qmfuzz::HoldOnly(master, {{"pull.tbl", std::string_view(input->rest).substr(0, cut)}});
    qmfuzz::HoldOnly(job,
                     {{fs::path("pulldata") / "pull.tbl", jobFiles}, {fs::path("pulldata") / "job.otl", jobFiles}});
    static const auto before = qmfuzz::FilesOutside(drive, {master, job});

    const ProjRec proj{.Name = "J", .PType = 1, .path = "C:\\j"};
    AddSecs::ContentsList contents;
    contents.LoadSecContents({proj, "", 0});
    std::vector<AddSecs::DivisionRow> divisions;
    AddSecs::AddDivisionRows(divisions, {"M", "C:\\m", false, 0});
    std::vector<AddSecs::ItemRow> items;
    for (const AddSecs::DivisionRow& division : divisions) AddSecs::AddSectionRows(items, division, contents);
    for (AddSecs::ItemRow& item : items) item.selected = true;
    AddSecs::TransferSelectedSections(contents, items, {proj, 0, "C:\\j\\pulldata"});
    AddSecs::CarryOut(contents, {proj, true, ""});

    if (qmfuzz::FilesOutside(drive, {master, job}) != before)
        qmfuzz::Finding("a file outside the two folders changed", "");
    return 0;
}
