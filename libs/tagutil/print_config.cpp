// The print configuration files: a project's last print settings as the raw 1,044 bytes
// of one PrintFormat record, with the defaults, the save, and the read that upgrades
// older records and merges option bits.
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "libs/abi/QmTagLib.h"
#include "libs/abi/print_format_bits.h"
#include "libs/common/export_guard.h"
#include "libs/prep/shared/bounded_copy.h"
#include "platform/file_io.h"
#include "platform/ui.h"

namespace {

constexpr int16_t kRecordSize = 1044;
constexpr int16_t kV302Size = 1024;
constexpr char kCurrentVersion[] = "V4.50";
constexpr char kV400[] = "V4.00";
constexpr char kV302[] = "V3.02";
constexpr uint32_t kPdfWriterBit = print_bits::kOptPdf;
constexpr uint32_t kJobOptions = 0x00820FE3;
constexpr uint32_t kMasterOptions = 0x00020F03;
constexpr uint32_t kJobFormat = 0x4006B;
constexpr uint32_t kMasterFormat = 0x40068;
constexpr char kPdfWriter[] = "Acrobat PDFWriter";
// The longest composed path, and the cuts of the work path that leave room for the
// sub-folder and a file name.
constexpr size_t kMaxPath = 263;
constexpr size_t kJobWorkCut = 242;
constexpr size_t kMasterWorkCut = 239;

bool IsJob(int16_t type) { return type == 1; }

// Copies a text into a fixed-width member, cut to width - 1 characters and terminated.
template <size_t N>
void SetText(char (&field)[N], const char* text) {
    qmprep::BoundedCopy(field, text, N);
}

// The text of a member up to its first NUL, never past its width.
template <size_t N>
std::string_view TextOf(const char (&field)[N]) {
    return std::string_view(field, strnlen(field, N));
}

// The configuration file's path: the work path cut for the project kind, the kind's
// sub-folder, then savFil or the default name. Nothing for a missing work path or a
// path that does not fit.
std::optional<std::string> ConfigPath(int16_t type, const char* workPath, const char* savFil) {
    if (workPath == nullptr) return std::nullopt;
    const bool job = IsJob(type);
    std::string path(workPath, strnlen(workPath, job ? kJobWorkCut : kMasterWorkCut));
    path += job ? "\\pulldata\\" : "\\prntdata\\";
    const bool named = savFil != nullptr && savFil[0] != '\0';
    path += named ? savFil : (job ? "wjob.dft" : "wmaster.dft");
    if (path.size() > kMaxPath) return std::nullopt;
    return path;
}

void SetPdfWriterBit(PrintFormat& record, const PrinterInfo* info) {
    if (PDFWriterIsCurPrinter(info) == 1) {
        record.Option |= kPdfWriterBit;
    } else {
        record.Option &= ~kPdfWriterBit;
    }
}

void CopyJobFields(PrintFormat& record, const JobHdrInfo& job) {
    SetText(record.Title, job.Title);
    SetText(record.Contract, job.Contract);
    SetText(record.DVXDisc, job.disc);
}

int32_t FillDefaults(int16_t type, const char* projname, const char* projpath, PrintFormat& record,
                     const PrinterInfo* info, const JobHdrInfo* jobNfo, uint32_t opts) {
    std::memset(&record, 0, sizeof record);
    const bool job = IsJob(type);
    record.SizeOf = kRecordSize;
    SetText(record.Version, kCurrentVersion);
    SetText(record.Name, projname);
    SetText(record.ShortName, projname);
    if (job && jobNfo != nullptr) CopyJobFields(record, *jobNfo);
    SetText(record.Header1, job ? "{jobtitle}||{jobname}" : "||{mstrname}");
    SetText(record.path, projpath);
    SetText(record.Footer1, "|SECTION {section}  Page {page}|");
    record.HdrLine = 4;
    record.FtrLine = 62;
    record.PgStart = 1;
    record.AllPages = 1;
    record.From = 1;
    record.To = 1;
    record.copies = 1;
    record.Type = type;
    record.Option = opts | (job ? kJobOptions : kMasterOptions);
    SetPdfWriterBit(record, info);
    record.Format = job ? kJobFormat : kMasterFormat;
    return PDFWriterIsCurPrinter(info);
}

void ShowSaveError() {
    win::MessageBox(0, "Error Opening Print Config File For Write!", "File Error", win::MB_OK | win::MB_ICONERROR);
}

// Writes the record in place of the file; a failure at any step leaves the old file whole
// and is reported with the same message as a file that cannot be created.
int32_t SaveRecord(PrintFormat& record, const char* wrkpath, const char* savFil) {
    const auto path = ConfigPath(record.Type, wrkpath, savFil);
    if (!path) {
        ShowSaveError();
        return 1;
    }
    win::AtomicWriter writer(*path);
    if (!writer.IsOpen()) {
        ShowSaveError();
        return 1;
    }
    record.SizeOf = kRecordSize;
    SetText(record.Version, kCurrentVersion);
    const std::string_view bytes(reinterpret_cast<const char*>(&record), sizeof record);
    if (!writer.Write(bytes) || !writer.Commit()) {
        ShowSaveError();
        return 1;
    }
    return 0;
}

// Cuts a stored text at the member's last byte, so it ends within its width even when
// the file held no NUL there.
template <size_t N>
void Terminate(char (&field)[N]) {
    field[N - 1] = '\0';
}

// Every text of a stored record terminated within its member, as the record promises.
void TerminateTexts(PrintFormat& record) {
    Terminate(record.Version);
    Terminate(record.ShortName);
    Terminate(record.Title);
    Terminate(record.Contract);
    Terminate(record.DVXDisc);
    Terminate(record.path);
    Terminate(record.Header1);
    Terminate(record.Header2);
    Terminate(record.Footer1);
    Terminate(record.Footer2);
    Terminate(record.Status);
    Terminate(record.Name);
}

// The stored record, made current: a "V3.02" record gains the fields after Status, a
// "V4.00" record its Name. Only a file whose length is the size its record states is
// taken; any other file, version or size is unknown (nothing). Its texts come back
// terminated within their members.
std::optional<PrintFormat> ReadStoredRecord(const std::string& path) {
    std::FILE* file = win::OpenFile(path, "rb");
    if (file == nullptr) return std::nullopt;
    PrintFormat record{};
    const size_t read = std::fread(&record, 1, sizeof record, file);
    const bool longer = read == sizeof record && std::fgetc(file) != EOF;
    std::fclose(file);
    if (longer || read != static_cast<size_t>(record.SizeOf)) return std::nullopt;
    if (record.SizeOf == kV302Size && TextOf(record.Version) == kV302) {
        std::memset(reinterpret_cast<char*>(&record) + kV302Size, 0, kRecordSize - kV302Size);
        SetText(record.Version, kV400);
        record.SizeOf = kRecordSize;
    }
    if (record.SizeOf != kRecordSize) return std::nullopt;
    if (TextOf(record.Version) == kV400) {
        SetText(record.Name, record.ShortName);
        SetText(record.Version, kCurrentVersion);
    }
    if (TextOf(record.Version) != kCurrentVersion) return std::nullopt;
    TerminateTexts(record);
    return record;
}

// The option bits that each merge mode takes from the stored record.
uint32_t MergeMask(int16_t optFlag) {
    switch (optFlag) {
        case 5:
            return 0xE0;
        case 3:
            return 0x7FFF00;
        case 4:
            return 0x800000;
        default:
            return 0;
    }
}

void ApplyStored(int16_t optFlag, const PrintFormat& stored, PrintFormat& record, const PrinterInfo* info) {
    if (optFlag == 1) {
        record = stored;
        SetPdfWriterBit(record, info);
        return;
    }
    const uint32_t mask = MergeMask(optFlag);
    record.Option = (record.Option & ~mask) | (stored.Option & mask);
}

void SetProjectFields(int16_t type, const char* pname, const char* pPath, PrintFormat& record, const JobHdrInfo* jobNfo,
                      const char* jobStatus) {
    if (IsJob(type)) {
        if (jobNfo != nullptr) CopyJobFields(record, *jobNfo);
        if (jobStatus != nullptr && jobStatus[0] != '\0') SetText(record.Status, jobStatus);
    } else {
        SetText(record.Title, "");
        SetText(record.Status, "");
    }
    SetText(record.path, pPath);
    SetText(record.ShortName, pname);
    SetText(record.Name, pname);
    record.Type = type;
}

}  // namespace

QM_EXPORT int32_t QMAPI PDFWriterIsCurPrinter(const PrinterInfo* info) {
    if (info == nullptr) return 0;
    return std::strncmp(info->Device, kPdfWriter, sizeof kPdfWriter - 1) == 0 ? 1 : 0;
}

QM_EXPORT uint32_t* QMAPI TurnOnBit(uint32_t* word, uint32_t mask) {
    if (word != nullptr) *word |= mask;
    return word;
}

QM_EXPORT uint32_t* QMAPI TurnOffBit(uint32_t* word, uint32_t mask) {
    if (word != nullptr) *word &= ~mask;
    return word;
}

QM_EXPORT int32_t QMAPI DefaultHeader(int16_t PType, const char* projname, const char* projpath, PrintFormat* record,
                                      const PrinterInfo* info, const JobHdrInfo* jobNfo, uint32_t opts) {
    if (record == nullptr) return PDFWriterIsCurPrinter(info);
    return FillDefaults(PType, projname, projpath, *record, info, jobNfo, opts);
}

QM_EXPORT int32_t QMAPI SavePrntCnfg(const char* projname, const char* wrkpath, PrintFormat* record,
                                     const char* savFil) {
    if (record == nullptr) return 1;
    return qmcommon::ExportGuard(1, [&] { return SaveRecord(*record, wrkpath, savFil); });
}

QM_EXPORT void QMAPI ReadPrntCnfg(int16_t PType, int16_t optFlag, const char* pname, const char* pPath,
                                  const char* wPath, PrintFormat* record, const PrinterInfo* info,
                                  const JobHdrInfo* jobNfo, const char* savFil, const char* JobStatus) {
    if (record == nullptr) return;
    qmcommon::ExportGuard([&] {
        SetText(record->Status, "");
        const auto path = ConfigPath(PType, wPath, savFil);
        const auto stored = path ? ReadStoredRecord(*path) : std::nullopt;
        if (stored) {
            ApplyStored(optFlag, *stored, *record, info);
        } else {
            FillDefaults(PType, pname, pPath, *record, info, jobNfo, 0);
            SaveRecord(*record, wPath, savFil);
        }
        SetProjectFields(PType, pname, pPath, *record, jobNfo, JobStatus);
    });
}
