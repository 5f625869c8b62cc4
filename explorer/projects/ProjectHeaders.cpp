/*
 * Reads and writes the header files of masters and jobs, turning fixed-layout records into bytes
 * and back, and keeps a few facts that hang on them in step: marker files, cached titles and print
 * configurations. A read takes the whole file, decodes it with zeros for missing bytes, and for a
 * job merges three records into one JobInfo; a write runs the same path backwards. Master settings
 * live partly in the header and partly in marker files, and on reading the markers win. Failures
 * are left in the shared vb::Err object, which must be filled before a message is built from it.
 */
#include "explorer/projects/ProjectHeaders.h"

#include <algorithm>
#include <optional>
#include <type_traits>

#include "explorer/base/FileIO.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_EditorLaunch.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Lib_Text.h"
#include "explorer/base/ModuleState.h"
#include "explorer/base/PrinterInfo.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/FileIO_WholeWrite.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "platform/vb_datetime.h"
#include "platform/vb_error.h"

namespace {

// These paths start with a backslash and are appended to a folder as they stand, so the folder
// must not end in one.
constexpr const char* kMasterHdr = "\\wmaster.hdr";
constexpr const char* kJobHdr = "\\pulldata\\wjob.hdr";
constexpr const char* kJobDrv = "\\pulldata\\wjob.drv";
constexpr const char* kJobOth = "\\pulldata\\Wjob2.hdr";
constexpr const char* kCrLf2 = "\r\n\r\n";
constexpr const char* kJobDrvIntro = "The following error was encountered while writing the job file 'WJob.drv':";

// The bytes of a packed record, and a record filled from bytes (zero beyond their end).
template <class R>
std::string RecordBytes(const R& record) {
    // Copies the record's memory as it lies, so this fits packed records of plain data; a record
    // holding a std::string needs its own encoder, as JobOthInfo has.
    return std::string(reinterpret_cast<const char*>(&record), sizeof(R));
}
template <class R>
void FillRecord(std::string_view bytes, R& record) {
    // Clearing first means that a short file leaves zeros, not the caller's earlier values, in the
    // fields it does not reach. Bytes beyond the record are ignored.
    record = R{};
    std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof(R)));
}

// Reads little-endian fields one after another; bytes past the end read as zero.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    template <std::size_t N>
    void Field(char (&field)[N]) {
        Take(field, N);
    }
    template <class T>
    void Number(T& value) {
        unsigned char raw[sizeof(T)];
        Take(reinterpret_cast<char*>(raw), sizeof(T));
        std::make_unsigned_t<T> v = 0;
        // Runs from the last byte down, so the first byte ends up lowest: bytes 34 12 (hex) give
        // 0x1234. The cast back is needed because a narrow value is widened to int by the shift.
        for (std::size_t i = sizeof(T); i-- > 0;) v = static_cast<decltype(v)>((v << 8) | raw[i]);
        value = static_cast<T>(v);
    }
    // Advances by the requested length even when fewer bytes remain. With length 10 and 4 bytes
    // left it returns 4 characters, and whatever is read next comes out as zeros.
    std::string Text(std::size_t length) {
        const std::size_t n = std::min(length, Left());
        std::string text(bytes_.data() + std::min(at_, bytes_.size()), n);
        at_ += length;
        return text;
    }

private:
    std::size_t Left() const { return bytes_.size() - std::min(at_, bytes_.size()); }
    void Take(char* out, std::size_t n) {
        const std::size_t have = std::min(n, Left());
        std::memcpy(out, bytes_.data() + at_, have);
        std::memset(out + have, 0, n - have);
        at_ += n;
    }
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// The counterpart of ByteReader: fields are appended in call order without padding, so the calls
// must follow the same order as the reading ones.
class ByteWriter {
public:
    template <std::size_t N>
    void Field(const char (&field)[N]) {
        bytes_.append(field, N);
    }
    template <class T>
    void Number(T value) {
        // Working on the unsigned form makes the right shift bring in zeros for negative values
        // too.
        auto v = static_cast<std::make_unsigned_t<T>>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i, v = static_cast<decltype(v)>(v >> 8))
            bytes_.push_back(static_cast<char>(v & 0xFF));
    }
    void Text(std::string_view text) { bytes_.append(text); }
    // Moves the buffer out, so it belongs after the last append.
    std::string Take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// The numeric value of a one-character text: its leading digit, 0 for anything else.
std::int16_t DigitValue(const char (&field)[1]) {
    return field[0] >= '0' && field[0] <= '9' ? static_cast<std::int16_t>(field[0] - '0') : 0;
}

// The decimal text of a number in a one-character field: its first character only.
void SetDigit(char (&field)[1], std::int16_t value) { field[0] = std::to_string(value)[0]; }

template <std::size_t N>
void SetNullPadded(char (&field)[N], const std::string& text) {
    // SetField limits the copy to N bytes, so the field cannot overrun whatever length the padded
    // text has.
    SetField(field, Lib::TrimAndNullPad(text, static_cast<std::int16_t>(N)), '\0');
}

// The header's bytes in place of the file's first bytes; a longer old file keeps its tail,
// as writing over the start of the file did.
std::string OverStart(const std::string& path, std::string bytes) {
    const std::optional<std::string> old = win::ReadFileBytes(path);
    // With a 100-byte record and a 120-byte old file, the last 20 old bytes are kept and the
    // result is again 120 bytes. An old file that is missing, unreadable or no longer than the
    // record adds nothing.
    if (old && old->size() > bytes.size()) bytes += old->substr(bytes.size());
    return bytes;
}

// The merged content is built in full before the replacement starts, since the old tail has to be
// read while the old file is still there.
bool WriteOverStart(const std::string& path, std::string bytes) {
    return win::ReplaceFileBytes(path, OverStart(path, std::move(bytes)));
}

// A job header replaced whole. The new record is written beside the header and renamed
// over it, so a failure at any step leaves the old header as it was.
struct JobFileTexts {
    const char* writeIntro;
    const char* separator;
    const char* renameName;      // the file's name in the renaming message
    const char* staleTemporary;  // the temporary file older versions wrote beside it
    bool renameFailureIsDone;    // true once the renaming message was shown
};

constexpr JobFileTexts kJobHdrTexts{"The following error was encountered while writing the job file 'wJob.hdr':", ": ",
                                    "wjob.hdr", "\\pulldata\\wjob.tmp", true};
constexpr JobFileTexts kJobOthTexts{"The following error was encountered while writing the job file 'WJob2.hdr':",
                                    " - ", "Wjob2.hdr", "\\pulldata\\Wjob2.tmp", false};

using FileIO::ShowJobWriteError;

// Writes a complete job file and chooses the message and the result from the kind of failure.
// Unlike WriteOverStart it keeps no tail of a longer old file.
bool ReplaceJobFile(const std::string& projPath, const char* file, const std::string& bytes,
                    const JobFileTexts& texts) {
    const std::string stale = projPath + texts.staleTemporary;
    if (Lib::ExistsFile(stale)) Tools::DeleteFiles(stale, 0, "");
    const FileIO::WriteResult result = FileIO::WriteWhole(projPath + file, bytes);
    if (result == FileIO::WriteResult::Written) return true;
    // Error 61 is Basic's "Disk full", so it gets the write message with number and description
    // whichever failing result came back. What remains after this test is reported as a renaming
    // failure.
    if (result == FileIO::WriteResult::WriteFailed || vb::Err().Number == 61) {
        ShowJobWriteError(texts.writeIntro, texts.separator);
        return false;
    }
    ui::ShowMessage(std::string("Error while renaming the ") + texts.renameName + " in " + projPath + "\\pulldata\\" +
                        ". Operation incomplete.",
                    Startup::AppTitle(), win::MB_OK);
    // The caller's result after a failed rename depends on the file: true for wjob.hdr, false for
    // Wjob2.hdr.
    return texts.renameFailureIsDone;
}

bool IsJob(const ProjRec& proj) { return proj.PType != Projects::kMaster; }

// The work folder of a master (connected masters consulted); may make a shadow folder.
std::string MasterWorkDir(const ProjRec& proj) {
    // Both arguments are local copies, so anything the call stores in them ends here and only the
    // returned folder is used.
    std::string path;
    std::int32_t pType = proj.PType;
    return Lib::QmWorkDir(proj, path, pType, true);
}

bool MarkerExists(const ProjRec& proj, const char* marker) {
    // A project without a path counts as having no marker, which GetMasterInfo turns into SubType
    // 0 and a cleared MF2010 bit.
    return !proj.path.empty() && Lib::ExistsFile(Lib::CreatePathName(proj.path, marker));
}

}  // namespace

std::string SubmittalFormatName(std::string_view code) {
    const std::string trimmed = Print::MyTrim(std::string(code));
    for (const SubmittalFormat& format : kSubmittalFormats)
        if (trimmed == format.code) return format.name;
    return {};
}

namespace Projects {
bool& bDefaultViewPrefs() {
    static ModuleState<bool> flag;
    return *flag;
}
}  // namespace Projects

namespace HeaderBytes {

std::string Encode(const MasterInfo& info) { return RecordBytes(info); }
std::string Encode(const JobHdrInfo& info) { return RecordBytes(info); }
std::string Encode(const JobDrvInfo& info) { return RecordBytes(info); }
void Decode(std::string_view bytes, MasterInfo& info) { FillRecord(bytes, info); }
void Decode(std::string_view bytes, JobHdrInfo& info) { FillRecord(bytes, info); }
void Decode(std::string_view bytes, JobDrvInfo& info) { FillRecord(bytes, info); }

std::string Encode(const JobOthInfo& info) {
    ByteWriter out;
    // The explicit template argument binds the record to its fixed-size base. Deducing the type
    // would copy the memory of the Comments string object into the file instead of its text.
    out.Text(RecordBytes<JobOthHead>(info));
    // The length is 16 bits: longer comments keep their first 65535 bytes.
    const std::string_view comments = std::string_view(info.Comments).substr(0, 0xFFFF);
    // The cut above keeps this count true. Without it 70000 characters would be announced as 4464,
    // and a reader would take the rest of the comments for the field that follows them.
    out.Number(static_cast<std::uint16_t>(comments.size()));
    out.Text(comments);
    out.Field(info.DivSpecs17to49);
    return out.Take();
}

void Decode(std::string_view bytes, JobOthInfo& info) {
    JobOthHead head;
    FillRecord(bytes, head);
    // Assigns just the base part; Comments and DivSpecs17to49 have no fixed place in the file,
    // because the comments vary in length, and are read one after the other below.
    static_cast<JobOthHead&>(info) = head;
    // The offset is held to the input's size because substr throws when it starts past the end. A
    // file that stops within the head then yields length 0, empty comments and a zeroed last
    // field.
    ByteReader in(bytes.substr(std::min(bytes.size(), sizeof(JobOthHead))));
    std::uint16_t length = 0;
    in.Number(length);
    info.Comments = in.Text(length);
    in.Field(info.DivSpecs17to49);
}

}  // namespace HeaderBytes

namespace FileIO {

// The box: the intro, two line breaks, the pending error's number, the separator and its
// description.
void ShowJobWriteError(const std::string& intro, const char* separator) {
    // Takes number and description from the shared error object, so the caller must have the
    // failure pending there, and nothing may clear it in between.
    const vb::ErrObject& err = vb::Err();
    ui::ShowMessage(intro + kCrLf2 + std::to_string(err.Number) + separator + err.Description, Startup::AppTitle(),
                    win::MB_OK | win::MB_ICONSTOP);
}

void MasterInfoOf(std::string_view bytes, MasterInfo& info) {
    HeaderBytes::Decode(bytes, info);
    // Cuts the title at its first NUL and pads it with spaces, so old bytes behind the NUL are
    // gone from the record.
    SetField(info.Title, FieldText(info.Title), ' ');
}

// Layers three sources: the header's bytes, editor defaults for a header too short to hold
// ViewPrefs, and the marker files last. The order matters, since the markers have to override both
// the stored values and the defaults.
bool GetMasterInfo(const ProjRec& proj, MasterInfo& info, const std::string& workFolder) {
    DebugTrace::TraceScope trace(3, "FileIO:Function GetMasterInfo");
    try {
        const std::string folder = workFolder.empty() ? MasterWorkDir(proj) : workFolder;
        const std::optional<std::string> bytes = win::ReadFileBytes(folder + kMasterHdr);
        // Returns before bDefaultViewPrefs is touched, so after a missing file the flag still
        // describes the master read before.
        if (!bytes) return false;
        MasterInfoOf(*bytes, info);
        info.SubType = MarkerExists(proj, kNewSubFmMarker) ? 1 : 0;
        // Length decides, not content: 1701 bytes bring in the defaults, while 1702 bytes keep the
        // stored word even if it is 0.
        Projects::bDefaultViewPrefs() = bytes->size() < kMasterNoViewPrefsLength;
        if (Projects::bDefaultViewPrefs()) {
            std::int32_t viewPrefs = info.ViewPrefs;  // a packed field binds no reference
            info.ViewPrefs = Lib::GetEditorDefaults(viewPrefs);
        }
        // The MF2010 bit is replaced in both directions, so a bit stored in the header has no
        // effect when the marker is absent.
        if (MarkerExists(proj, kMF2004Marker)) info.ViewPrefs |= ViewPrefs::MF2010;
        else info.ViewPrefs &= ~ViewPrefs::MF2010;
        return true;
    } catch (const vb::Error& e) {
        vb::Err().SetFrom(e);
        return false;
    }
}

// Writes the header first and the markers after it, so a failed header write leaves the markers as
// they were. A marker failure, however, comes when the new header is already in place.
bool SetMasterInfo(const ProjRec& proj, const MasterInfo& info) {
    DebugTrace::TraceScope trace(3, "FileIO:Function SetMasterInfo");
    std::string path;
    try {
        path = MasterWorkDir(proj) + kMasterHdr;
        if (!WriteOverStart(path, HeaderBytes::Encode(info))) {
            // The write reports failure just by its result, so the error is made pending here,
            // before MyErr is called.
            PendWriteError();
            Lib::MyErr(" while writing the master file " + path);
            return false;
        }
        const bool result = Lib::SetMasterSubType(proj, info);
        // The MasterFormat marker is handled only once the submittal marker has succeeded, and its
        // own result does not enter the return value.
        if (result) Lib::SetMasterMF(proj, info.ViewPrefs);
        // The header now contains a complete record with ViewPrefs, so the defaults no longer
        // stand in for it.
        Projects::bDefaultViewPrefs() = false;
        return result;
    } catch (const vb::Error& e) {
        vb::Err().SetFrom(e);
        Lib::MyErr(" while writing the master file " + path);
        return false;
    }
}

void GetJobHdrInfo(const ProjRec& proj, JobHdrInfo& jobNfo) {
    DebugTrace::TraceScope trace(3, "FileIO:Sub GetJobHdrInfo");
    // A missing file leaves the caller's record as it was, so callers pass a zeroed one to get
    // empty texts.
    if (const auto bytes = win::ReadFileBytes(proj.path + kJobHdr)) HeaderBytes::Decode(*bytes, jobNfo);
}

bool SetJobHdrInfo(const ProjRec& proj, const JobHdrInfo& jobNfo) {
    DebugTrace::TraceScope trace(3, "FileIO:Function SetJobHdrInfo");
    return ReplaceJobFile(proj.path, kJobHdr, HeaderBytes::Encode(jobNfo), kJobHdrTexts);
}

void GetJobDrvInfo(const ProjRec& proj, JobDrvInfo& info) {
    DebugTrace::TraceScope trace(3, "FileIO:Sub GetJobDrvInfo");
    // These defaults hold for a missing file. When the file exists, decoding clears the record
    // first, so even a short file gives zeros here and not "y" or "3".
    SetField(info.Spare1, "y", ' ');
    SetField(info.Spare2, "y", ' ');
    SetField(info.Spare3, "y", ' ');
    SetField(info.SubFmt, "3", ' ');
    if (const auto bytes = win::ReadFileBytes(proj.path + kJobDrv)) HeaderBytes::Decode(*bytes, info);
}

bool SetJobDrvInfo(const ProjRec& proj, const JobDrvInfo& info) {
    DebugTrace::TraceScope trace(3, "FileIO:Function SetJobDrvInfo");
    if (WriteOverStart(proj.path + kJobDrv, HeaderBytes::Encode(info))) return true;
    // ReplaceBytes failures arrive as a plain false; the error must be pending before the box
    // below reads its number and description.
    PendWriteError();
    ShowJobWriteError(kJobDrvIntro, " - ");
    return false;
}

bool GetJobOthInfo(const ProjRec& proj, JobOthInfo& info, const std::string& jobFolder) {
    DebugTrace::TraceScope trace(3, "FileIO:Function GetJobOthInfo");
    vb::Err().Clear();
    // As with wjob.drv, these values survive only when the file cannot be read; the false result
    // tells the caller that they are defaults.
    SetField(info.CoverFlag, "0", ' ');
    SetField(info.SpareDigit, "2", ' ');
    info.SubType = 0;
    std::string folder = jobFolder.empty() ? proj.path : jobFolder;
    // Drops one trailing backslash, because the appended file path brings its own.
    if (!jobFolder.empty() && folder.back() == '\\') folder.pop_back();
    const std::optional<std::string> bytes = win::ReadFileBytes(folder + kJobOth);
    if (!bytes) return false;
    info.Comments.clear();
    HeaderBytes::Decode(*bytes, info);
    return true;
}

bool SetJobOthInfo(const ProjRec& proj, const JobOthInfo& info) {
    DebugTrace::TraceScope trace(3, "FileIO:Function SetJobOthInfo");
    return ReplaceJobFile(proj.path, kJobOth, HeaderBytes::Encode(info), kJobOthTexts);
}

JobInfo JobInfoOf(const JobHdrInfo& hdr, const JobDrvInfo& drv, const JobOthInfo& oth) {
    JobInfo info;
    info.SubType = oth.SubType;
    info.Title = FieldText(hdr.Title);
    info.Contract = FieldText(hdr.Contract);
    info.disc = FieldText(hdr.disc);
    // The cycles are copied raw, padding included; HdrRecordOf trims them when the record is
    // written again.
    std::copy(std::begin(hdr.Rev), std::end(hdr.Rev), std::begin(info.Rev));
    info.pSpecifier = FieldText(hdr.pSpecifier);
    info.Spare1 = FieldText(drv.Spare1);
    info.Spare2 = FieldText(drv.Spare2);
    info.Spare3 = FieldText(drv.Spare3);
    info.DefMaster = FieldText(drv.DefMaster);
    info.SubFmt = FieldText(drv.SubFmt);
    info.Location = FieldText(oth.Location);
    // Taken without trimming, so an unset flag stays a one-character text and the cover file name
    // keeps its full width.
    info.CoverFlag = FieldBytes(oth.CoverFlag);
    info.CoverFile = FieldBytes(oth.CoverFile);
    info.SpareDigit = DigitValue(oth.SpareDigit);
    info.ViewPrefs = oth.ViewPrefs;
    info.Status = DigitValue(oth.Status);
    // Statuses run from 0 to 6: a stored '7' reads as 0, just as a blank or NUL does.
    if (info.Status > 6) info.Status = 0;
    info.AmdLevel = FieldText(oth.AmdLevel);
    info.NextDue = FieldText(oth.NextDue);
    info.DivSpecs0to16 = FieldText(oth.DivSpecs0to16);
    info.Comments = Print::MyTrim(oth.Comments);
    info.DivSpecs17to49 = FieldText(oth.DivSpecs17to49);
    return info;
}

void GetJobInfo(const ProjRec& proj, JobInfo& info) {
    DebugTrace::TraceScope trace(3, "FileIO:Sub GetJobInfo");
    // Zeroing matters because a missing wjob.hdr leaves this record untouched. A job with none of
    // its files thus gets empty header texts, SubFmt "3", CoverFlag "0" and SpareDigit 2.
    JobHdrInfo hdr{};
    JobDrvInfo drv{};
    JobOthInfo oth;
    GetJobHdrInfo(proj, hdr);
    GetJobDrvInfo(proj, drv);
    GetJobOthInfo(proj, oth, "");
    info = JobInfoOf(hdr, drv, oth);
}

namespace {

// Starts from zeros and passes each text through the trimming setter, so equal JobInfo texts give
// equal bytes whatever padding they came with.
JobHdrInfo HdrRecordOf(const JobInfo& info) {
    JobHdrInfo hdr{};
    SetNullPadded(hdr.Title, info.Title);
    SetNullPadded(hdr.Contract, info.Contract);
    SetNullPadded(hdr.disc, info.disc);
    for (std::size_t i = 0; i < std::size(hdr.Rev); ++i) {
        const JobCycle& from = info.Rev[i];
        JobCycle& to = hdr.Rev[i];
        SetNullPadded(to.pct, FieldBytes(from.pct));
        SetNullPadded(to.date_recvd, FieldBytes(from.date_recvd));
        SetNullPadded(to.date_due, FieldBytes(from.date_due));
        SetNullPadded(to.date_delvd, FieldBytes(from.date_delvd));
        SetNullPadded(to.hours, FieldBytes(from.hours));
        SetNullPadded(to.operator_, FieldBytes(from.operator_));
    }
    SetNullPadded(hdr.pSpecifier, info.pSpecifier);
    return hdr;
}

JobDrvInfo DrvRecordOf(const JobInfo& info) {
    JobDrvInfo drv{};
    // These three fields are padded with spaces, matching the defaults of GetJobDrvInfo, while the
    // other two fields of this record are padded with NULs.
    SetField(drv.Spare1, info.Spare1, ' ');
    SetField(drv.Spare2, info.Spare2, ' ');
    SetField(drv.Spare3, info.Spare3, ' ');
    SetNullPadded(drv.DefMaster, info.DefMaster);
    SetNullPadded(drv.SubFmt, info.SubFmt);
    return drv;
}

JobOthInfo OthRecordOf(const JobInfo& info) {
    JobOthInfo oth;
    oth.SubType = info.SubType;
    oth.ViewPrefs = info.ViewPrefs;
    SetNullPadded(oth.Location, info.Location);
    SetNullPadded(oth.AmdLevel, info.AmdLevel);
    SetNullPadded(oth.NextDue, info.NextDue);
    SetNullPadded(oth.DivSpecs0to16, info.DivSpecs0to16);
    SetNullPadded(oth.DivSpecs17to49, info.DivSpecs17to49);
    // The cover fields are space-padded and not trimmed, so a CoverFile read at full width goes
    // back byte for byte.
    SetField(oth.CoverFlag, info.CoverFlag, ' ');
    SetField(oth.CoverFile, info.CoverFile, ' ');
    SetDigit(oth.SpareDigit, info.SpareDigit);
    SetDigit(oth.Status, info.Status);
    oth.Comments = Print::MyTrim(info.Comments);
    return oth;
}

}  // namespace

bool SetJobInfo(const ProjRec& proj, const JobInfo& info) {
    DebugTrace::TraceScope trace(3, "FileIO:Function SetJobInfo");
    // Each result is stored before they are combined; chaining the calls with && would skip the
    // later files after a failure. The files are not written as a unit, so after false some may be
    // new and others old.
    const bool hdr = SetJobHdrInfo(proj, HdrRecordOf(info));
    const bool drv = SetJobDrvInfo(proj, DrvRecordOf(info));
    const bool oth = SetJobOthInfo(proj, OthRecordOf(info));
    return hdr && drv && oth;
}

std::vector<JobFileWrite> JobFileWrites(const ProjRec& proj, const JobInfo& info) {
    std::vector<JobFileWrite> files;
    files.push_back(
        {"wjob.hdr", HeaderBytes::Encode(HdrRecordOf(info)), kJobHdrTexts.writeIntro, kJobHdrTexts.separator});
    // The old tail is read from disk here, so these bytes match wjob.drv as it is at this call; a
    // later change to that tail would be undone by writing them.
    files.push_back(
        {"wjob.drv", OverStart(proj.path + kJobDrv, HeaderBytes::Encode(DrvRecordOf(info))), kJobDrvIntro, " - "});
    files.push_back(
        {"Wjob2.hdr", HeaderBytes::Encode(OthRecordOf(info)), kJobOthTexts.writeIntro, kJobOthTexts.separator});
    return files;
}

std::string GetProjectTitle(const ProjRec& proj, const std::string& workFolder) {
    DebugTrace::TraceScope trace(3, "FileIO:Function GetProjectTitle");
    if (IsJob(proj)) {
        JobHdrInfo jobNfo{};
        // The result of a failed read is not needed: the zeroed record gives an empty title, and
        // the same holds for a master below.
        GetJobHdrInfo(proj, jobNfo);
        return FieldText(jobNfo.Title);
    }
    MasterInfo info{};
    GetMasterInfo(proj, info, workFolder);
    return FieldText(info.Title);
}

// A failed read gives 0, so callers cannot tell it from a stored word of 0. For a job all three
// files are read, though the word comes from Wjob2.hdr.
std::int32_t GetProjectViewPrefs(const ProjRec& proj, const std::string& workFolder) {
    DebugTrace::TraceScope trace(3, "FileIO:Function GetProjectViewPrefs");
    std::int32_t viewPrefs = 0;
    try {
        if (IsJob(proj)) {
            JobInfo info;
            GetJobInfo(proj, info);
            viewPrefs = info.ViewPrefs;
        } else {
            MasterInfo info{};
            GetMasterInfo(proj, info, workFolder);
            viewPrefs = info.ViewPrefs;
        }
    } catch (const vb::Error& e) {
        vb::Err().SetFrom(e);
        Lib::MyErr("Error reading the ViewPrefs; #: " + std::to_string(e.Number()) + " - " + e.Description());
    }
    return viewPrefs;
}

std::int32_t GetProjectMF(const ProjRec& proj) {
    DebugTrace::TraceScope trace(3, "FileIO:Function GetProjectMF");
    std::int32_t viewPrefs = 0;
    // Reads just the file that holds the word, unlike GetProjectViewPrefs. For a master the bit
    // reflects the marker file, since GetMasterInfo sets or clears it from there.
    if (proj.PType == Projects::kJob) {
        JobOthInfo info;
        GetJobOthInfo(proj, info, "");
        viewPrefs = info.ViewPrefs;
    } else {
        MasterInfo info{};
        GetMasterInfo(proj, info, "");
        viewPrefs = info.ViewPrefs;
    }
    return viewPrefs & ViewPrefs::MF2010;
}

// Test the result against -1 before looking at bits: as a bit pattern -1 has every preference set.
std::int32_t GetMasterJobViewPrefs(const std::string& name) {
    DebugTrace::TraceScope trace(3, "FileIO:Function GetMasterJobViewPrefs");
    try {
        std::int32_t pType = 0;
        std::string workFolder, projPath;
        const std::string trimmed = Print::MyTrim(name);
        if (Lib::ProjNameInUse(trimmed, true, pType, workFolder, projPath) == 0) return -1;
        ProjRec proj;
        proj.Name = trimmed;
        proj.PType = pType;
        proj.path = projPath;
        // A work folder is handed on for a master only; a job's files are found through its path.
        return GetProjectViewPrefs(proj, pType == Projects::kMaster ? workFolder : "");
    } catch (const vb::Error& e) {
        vb::Err().SetFrom(e);
        return -1;
    }
}

void RefreshPrintConfig(const ProjRec& proj, const std::string& workFolder, JobHdrInfo& jobNfo,
                        const std::string& file) {
    namespace Q = ExternalPrograms_Quillmark;
    // A reference to the explorer's current format, so the load below overwrites it in place and
    // the save then stores what was loaded.
    PrintFormat& format = Print::ThePFormat();
    ::PrinterInfo printer = Print::ToRecord(Print::ThePrinterInfo());
    Q::ReadPrntCnfg_ZZ(static_cast<std::int16_t>(proj.PType), 1, proj.Name, proj.path, workFolder, format, printer,
                       jobNfo, file, "");
    // The printer settings travel in a converted copy, so what the load changed must be carried
    // back to the shared ones by hand.
    Print::FromRecord(printer, Print::ThePrinterInfo());
    Q::SavePrntCnfg_ZZ(proj.Name, workFolder, format, file);
}

void SavePrntHdrInfo(const ProjRec& proj) {
    DebugTrace::TraceScope trace(3, "FileIO:Sub SavePrntHdrInfo");
    JobHdrInfo jobNfo{};
    // For a master the job header stays zeroed, so the print configuration receives empty job
    // texts.
    if (proj.PType == Projects::kJob) GetJobHdrInfo(proj, jobNfo);
    RefreshPrintConfig(proj, proj.path, jobNfo, "");
    // Runs second, so when LASTPRNT.DFT exists the current print format ends up holding that
    // configuration and not the default one.
    if (Lib::ExistsFile(GetLastPrntPath(proj))) RefreshPrintConfig(proj, proj.path, jobNfo, "LASTPRNT.DFT");
}

std::string GetLastPrntPath(const ProjRec& proj) {
    DebugTrace::TraceScope trace(3, "FileIO:Function GetLastPrntPath");
    // A job keeps the file directly in its sections folder, a master in the PRNTDATA folder below
    // it.
    const char* sub = proj.PType == Projects::kJob ? "\\" : "\\PRNTDATA\\";
    return win::FoldCase(Lib::GetSectionsDir(proj, false) + sub + "LASTPRNT.DFT");
}

}  // namespace FileIO

namespace Lib {

namespace {

// The title of a listed project, read from its header when forced or not checked yet.
template <class Read>
std::string RefreshTitle(std::string title, bool checked, bool force, Read read, const auto& store) {
    // The checked flag separates a title known to be empty from one not read yet; without it a
    // project with no title would have its header read on every call.
    if (force || (title.empty() && !checked)) {
        title = read();
        store(title);
    }
    return title;
}

std::string JobTitle(std::int32_t index, bool force) {
    auto& jobs = Projects::gJobs();
    // A list of 3 jobs has 4 elements, so indexes up to 3 pass. Before the first load the list is
    // empty and every index raises error 9, which UpdateCProjTitle traces quietly.
    if (static_cast<std::size_t>(index) >= jobs.size()) throw vb::Error(9);
    ProjRec& job = jobs[static_cast<std::size_t>(index)];
    return RefreshTitle(
        job.Title, job.CheckedTitle, force, [&] { return FileIO::GetProjectTitle(job, ""); },
        [&](const std::string& title) {
            job.Title = title;
            job.CheckedTitle = true;
        });
}

std::string MasterTitle(std::int32_t index, bool force) {
    const auto& masters = Projects::gCnMasters();
    if (!masters) throw vb::Error(9);
    // An index past the end gives an empty title without an error, while a collection that does
    // not exist raises error 9 above.
    if (index > masters->Count()) return {};
    const ConnectedMasterRef master = masters->Item(index);
    return RefreshTitle(
        master->Title(), master->CheckedTitle(), force,
        [&] {
            ProjRec proj;
            proj.Name = master->Master();
            proj.PType = Projects::kMaster;
            proj.path = master->path();
            // Passing the master's known work folder makes GetMasterInfo use it directly instead
            // of looking it up.
            return FileIO::GetProjectTitle(proj, master->WorkPath());
        },
        [&](const std::string& title) {
            master->Title(title);
            master->CheckedTitle(true);
        });
}

}  // namespace

std::string UpdateCProjTitle(std::int32_t index, std::int32_t projType, bool force) {
    DebugTrace::TraceScope trace(3, "Lib:Function UpdateCProjTitle");
    // Rejects 0 and negative values before the job list converts the index to an unsigned type;
    // element 0 of that list is no job.
    if (index < 1) return {};
    try {
        return projType != 0 ? JobTitle(index, force) : MasterTitle(index, force);
    } catch (const vb::Error& e) {
        vb::Err().SetFrom(e);
        // Error 9, "Subscript out of range", is expected while a list is not loaded or the index
        // is stale, so it is traced and not reported as a failure.
        if (e.Number() == 9) DebugTrace::TraceMsg(3, "Lib:UpdateCProjTitle - Err.Number = 9", DebugTrace::DATA);
        else MyErr(" while checking to see if a Job/Master name is in use");
        return {};
    }
}

std::int16_t GetSubType(const std::string& jobFolder) {
    DebugTrace::TraceScope trace(3, "Lib:Function GetSubType");
    JobOthInfo info;
    // The folder argument takes the place of the blank project's path, so it must not be empty.
    if (!FileIO::GetJobOthInfo(ProjRec{}, info, jobFolder)) return -1;
    return info.SubType;
}

bool SetMasterSubType(const ProjRec& proj, const MasterInfo& info) {
    DebugTrace::TraceScope trace(3, "Lib:Function SetMasterSubType");
    vb::Err().Clear();
    try {
        // SubType 1 asks for the marker and any other value removes it, the reverse of how
        // GetMasterInfo derives SubType.
        return SetMasterFileText(proj, kNewSubFmMarker,
                                 info.SubType == 1 ? "Using unified submittal formatting -" : "");
    } catch (const vb::Error& e) {
        vb::Err().SetFrom(e);
        MyErr(std::string(" while attempting to write the file ") + kNewSubFmMarker + " for Master " + proj.Name);
        return false;
    }
}

// Catches nothing itself: an error raised below goes to the caller, and SetMasterInfo then reports
// it as a failed header write.
bool SetMasterMF(const ProjRec& proj, std::int32_t viewPrefs) {
    DebugTrace::TraceScope trace(3, "Lib:Function SetMasterMF");
    return SetMasterFileText(proj, kMF2004Marker, (viewPrefs & ViewPrefs::MF2010) != 0 ? "MasterFormat 2010 -" : "");
}

bool SetMasterFileText(const ProjRec& proj, const std::string& fileName, const std::string& text) {
    DebugTrace::TraceScope trace(3, "Lib:Function SetMasterFileText");
    // A nameless project and a read-only master count as done, so their callers carry on without
    // an error and the marker is not touched.
    if (proj.Name.empty() || CMasterHasAttribute(proj.Name, ConnectedMaster::kReadOnly)) return true;
    const std::string folder = proj.path.empty() ? GetMasterDir(proj.Name, false) : proj.path;
    if (folder.empty()) return false;
    const std::string marker = CreatePathName(folder, fileName);
    bool ok = true;
    if (!text.empty()) {
        // An existing marker is left alone, so its date and time tell when the setting was
        // switched on, not when the header was last saved.
        if (!ExistsFile(marker))
            ok = win::ReplaceFileBytes(marker, text + " " + vb::DateText() + " " + vb::TimeText() + "\r\n");
    } else if (ExistsFile(marker)) {
        ok = win::DeleteFile(marker.c_str()) != 0;
    }
    if (ok) return true;
    FileIO::PendWriteError();
    MyErr(" while attempting to write the file " + fileName + " for Master " + proj.Name);
    return false;
}

}  // namespace Lib
