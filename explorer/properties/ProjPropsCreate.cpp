// A new project's folder made whole or not at all, the move of a project to another working
// directory with its location files, and the project's print configuration.
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/PrinterInfo.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/projects/FileIO_ProjectDirs.h"
#include "explorer/projects/JobFileSet.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/properties/ProjProps.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace Properties {

namespace {

constexpr std::int32_t kMoveFiles = 1;
// FOF_SILENT | FOF_NOCONFIRMATION: a half-made folder goes for good, not to the bin.
constexpr std::int32_t kDeleteQuietly = 0x14;

// The folder a new project is built in beside its final place; a name no project can take.
std::string BuildingFolder(const std::string& path) { return path + ".~new"; }

// Builds the project in the folder beside its place with `write`, then renames it into place,
// so the project is there whole or not at all.
template <class Write>
bool BuildInPlace(const ProjRec& proj, Write write) {
    ProjRec building = proj;
    building.path = BuildingFolder(proj.path);
    // What a killed earlier attempt left there goes first.
    if (Lib::ExistsFolder(building.path)) Tools::DeleteFiles(building.path, kDeleteQuietly, "");
    std::string path;
    std::int32_t type = 0;
    const bool done = FileIO::MakeProjectDirs(building, path, type) && write(building) &&
                      win::MoveFileEx(building.path.c_str(), proj.path.c_str(), 0);
    if (!done && Lib::ExistsFolder(building.path)) Tools::DeleteFiles(building.path, kDeleteQuietly, "");
    return done;
}

}  // namespace

bool ProjProps::CreateNewJob(const ProjRec& proj) {
    return BuildInPlace(proj, [&](const ProjRec& building) { return FileIO::SetJobInfo(building, curJobInfo); });
}

bool ProjProps::CreateNewMaster(const ProjRec& proj) {
    return BuildInPlace(proj, [&](const ProjRec& building) {
        return FileIO::SetMasterInfo(building, curMasterInfo) &&
               win::ReplaceFileBytes(building.path + "\\pull.tbl", "*****");
    });
}

void ProjProps::MoveProject(ProjRec& proj) {
    DebugTrace::TraceScope trace(3, "frmProjProps:Sub MoveProject");
    const bool job = proj.PType == Projects::kJob;
    const std::string workFolder = OutputFolders::WorkFolder(proj);
    const std::string oldDir = Lib::TrimProjPathToWDir(job ? workFolder : proj.path);
    const std::string newDir = C(job ? "cbJDirs" : "cbMDirs").text;
    const std::string into = newDir + (job ? "\\JOBS" : "\\MASTERS");
    Lib::MakePath(into);
    if (Tools::XFerFiles(workFolder, into, kMoveFiles, 0, "") != 0) {
        ui::ShowMessage(std::string("Error moving ") + (job ? "job" : "local master") + " files", Startup::AppTitle(),
                        win::MB_OK);
        return;
    }
    if (!job && !FileIO::RemoveMaster(proj.Name) && win::FoldCase(proj.Name) != win::FoldCase(FileIO::GetDefMaster()))
        ui::ShowMessage("Error removing " + proj.Name + " from registry", Startup::AppTitle(), win::MB_OK);
    proj.path = win::FoldCase(into + "\\" + proj.Name);
    if (job)
        for (ProjRec& entry : Projects::gJobs())
            if (entry.Name == proj.Name) {
                entry.path = proj.path;
                break;
            }
    // The location files are rewritten once the project is in its new place.
    RewriteLocationFiles(proj, oldDir, newDir);
    FileIO::SavePrntHdrInfo(proj);
    if (!job) {
        FileIO::SaveMasterInfo(proj.path);
        LoadData::ReadMasters();
    }
}

void ProjProps::RewriteLocationFiles(const ProjRec& moved, const std::string& oldDir, const std::string& newDir) {
    // A location file names a folder of the old working directory by whole path elements,
    // so "C:\QM" does not take "C:\QM2\...".
    auto rewrite = [&](const std::string& file) {
        const std::string text = Lib::Read1LineFromFile(file);
        if (text.empty() || !OutputFolders::LiesWithin(text, oldDir)) return;
        Lib::Write1LineToFile(file, win::FoldCase(newDir) + win::FoldCase(text.substr(oldDir.size())));
    };
    rewrite(Lib::QMPDFFile(moved));
    rewrite(Lib::QMWQUILLFile(moved));
    // The reverse file lies in the Word folder that the Word location file now names.
    rewrite(Lib::QMWQLQMFile(moved));
}

void ProjProps::StorePrintConfig(std::int32_t printWord) {
    DebugTrace::TraceScope trace(3, "frmProjProps:Sub StorePrintConfig");
    const ProjRec& proj = Projects::CurProj();
    JobHdrInfo header{};
    if (proj.PType == Projects::kJob) FileIO::GetJobHdrInfo(proj, header);
    PrintConfigOnSave(proj, header, printWord, "");
}

void ProjProps::PrintConfigOnSave(const ProjRec& proj, const JobHdrInfo& header, std::int32_t printWord,
                                  const std::string& file) {
    namespace Q = ExternalPrograms_Quillmark;
    const std::string workFolder = OutputFolders::WorkFolder(proj);
    PrintFormat& format = Print::ThePFormat();
    ::PrinterInfo printer = Print::ToRecord(Print::ThePrinterInfo());
    JobHdrInfo jobNfo = header;
    Q::ReadPrntCnfg_ZZ(static_cast<std::int16_t>(proj.PType), 1, proj.Name, proj.path, workFolder, format, printer,
                       jobNfo, "", "");
    Print::FromRecord(printer, Print::ThePrinterInfo());
    auto put = [](std::uint32_t& word, std::uint32_t bit, bool on) { word = on ? (word | bit) : (word & ~bit); };
    if (Checked("chkViewForPrint")) {
        put(format.Format, ViewPrefs::English, (printWord & ViewPrefs::English) != 0);
        put(format.Format, ViewPrefs::Metric, (printWord & ViewPrefs::Metric) != 0);
    }
    put(format.Option, 0x40000000u, (printWord & ViewPrefs::AlphaNumbering) != 0);
    Q::SavePrntCnfg_ZZ(proj.Name, workFolder, format, file);
}

bool ProjProps::SaveJobFiles(const ProjRec& proj) {
    FileIO::JobFileSet set(proj);
    if (!set.StageJobInfo(curJobInfo)) return false;
    JobHdrInfo header{};
    HeaderBytes::Decode(FileIO::JobFileWrites(proj, curJobInfo).front().bytes, header);
    PrintConfigOnSave(proj, header, printWord_, FileIO::StagedName("wjob.dft"));
    set.AddStaged("wjob.dft");
    return set.Commit();
}

}  // namespace Properties
