// The supplemental reference list: derived from a master's reference list without its
// titles, or copied from a template, or written as a skeleton with sample entries. The
// list is written in place of the old one through AtomicWriter, so a failure leaves the
// old list whole.
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "libs/abi/QmTagLib.h"
#include "libs/common/export_guard.h"
#include "libs/common/format.h"
#include "libs/prep/shared/sgml_line.h"
#include "libs/tagutil/file_functions.h"
#include "libs/tagutil/string_table.h"
#include "libs/tagutil/text_checks.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace tagutil {

namespace {

constexpr char kTitle[] = "Generate Supplemental Reference List";
constexpr int32_t kNoMasterList = 260;
constexpr int32_t kNoTemplate = 267;
constexpr int32_t kXmlHead = 270;
constexpr int32_t kFirstSample = 271;
constexpr int32_t kSecondSample = 272;
constexpr int32_t kTemplateOpenError = 340;
constexpr int32_t kListOpenError = 370;
constexpr int32_t kMasterOpenError = 372;
constexpr int kPieceSize = 251;  // pieces of at most 250 characters
constexpr size_t kCopyPiece = 2560;

bool Exists(const char* path) { return win::GetFileAttributes(path) != win::INVALID_FILE_ATTRIBUTES; }

// ShowLibMessage: string `id` (at most 199 characters) filled with the values, cut to 700
// characters, in a message box over `owner`.
int ShowLibMessage(win::HWND owner, int32_t id, const char* title, win::UINT style,
                   std::initializer_list<const char*> values = {}) {
    char format[200];
    LoadLibString(id, format, sizeof format);
    const std::string text = qmcommon::FormatTexts(format, values).value_or(format).substr(0, 700);
    return win::MessageBox(owner, text.c_str(), title, style);
}

// Puts the new list in place; the open failure's message when it cannot be.
bool WriteList(const char* path, std::string_view bytes, int32_t messageId) {
    win::AtomicWriter writer(path);
    if (!writer.IsOpen() || !writer.Write(bytes) || !writer.Commit()) {
        ShowOpenFailure(0, messageId);
        return false;
    }
    return true;
}

// One piece of a master reference list as the derived list takes it.
enum class PieceKind { Dropped, Blank, Text };

class MasterListFilter {
public:
    // Decides a piece; a blank line of CR or LF becomes the three bytes 0x14 LF CR.
    PieceKind Take(std::string& piece) {
        const bool opens = piece.find("<RTL>") != std::string::npos;
        const bool closes = piece.find("</RTL>") != std::string::npos;
        if (inTitle_) {
            inTitle_ = !closes;
            return PieceKind::Dropped;
        }
        if (opens) {
            inTitle_ = !closes;
            return PieceKind::Dropped;
        }
        if ((piece[0] == '\r' || piece[0] == '\n') && piece.size() < 4) {
            piece = "\x14\x0A\x0D";
            return PieceKind::Blank;
        }
        if (piece[0] == '\x14' && piece.size() < 4) return PieceKind::Blank;
        if (piece.starts_with("<BRK/>") && piece.size() < 9) return PieceKind::Blank;
        return PieceKind::Text;
    }

private:
    bool inTitle_ = false;
};

// The derived list: the master list's pieces without title blocks, each run of blank
// pieces shrunk to its first (dropped pieces do not end a run).
std::string DeriveList(std::FILE* master) {
    std::string out;
    MasterListFilter filter;
    bool lastBlank = false;
    char buffer[kPieceSize];
    while (qmprep::ReadSgmlLine(buffer, kPieceSize, master) != nullptr) {
        std::string piece(buffer);
        if (piece.empty()) continue;
        const PieceKind kind = filter.Take(piece);
        if (kind == PieceKind::Dropped) continue;
        const bool blank = kind == PieceKind::Blank;
        if (!blank || !lastBlank) out += piece;
        lastBlank = blank;
    }
    return out;
}

// The whole content of the file, read in pieces of 2560 bytes.
std::string ReadAll(std::FILE* source) {
    std::string bytes;
    char piece[kCopyPiece];
    size_t read;
    while ((read = std::fread(piece, 1, sizeof piece, source)) > 0) bytes.append(piece, read);
    return bytes;
}

// Gives the copy the source's last-access and last-write times.
bool CopyTimes(const char* destination, const win::WIN32_FILE_ATTRIBUTE_DATA& source) {
    const win::HANDLE file =
        win::CreateFile(destination, win::GENERIC_WRITE, win::FILE_SHARE_READ, nullptr, win::OPEN_EXISTING, 0, 0);
    if (file == win::INVALID_HANDLE_VALUE) return false;
    const bool done = win::SetFileTime(file, nullptr, &source.ftLastAccessTime, &source.ftLastWriteTime) != 0;
    win::CloseHandle(file);
    return done;
}

// CopyTemplateFile: 0 done; -1 when a file cannot be opened or the source's status read.
int32_t CopyTemplateFile(const char* source, const char* destination, int32_t messageId) {
    win::WIN32_FILE_ATTRIBUTE_DATA status{};
    std::FILE* in = FOpenWithMessage(source, "rb", messageId);
    if (in == nullptr) return -1;
    const bool statusRead = win::GetFileAttributesEx(source, win::GetFileExInfoStandard, &status);
    const std::string bytes = ReadAll(in);
    std::fclose(in);
    if (!statusRead || !WriteList(destination, bytes, messageId)) return -1;
    return CopyTimes(destination, status) ? 0 : -1;
}

// A string resource filled with the values; empty when the library has no such string
// (loaded into 400 characters).
std::string LoadFilled(int32_t id, std::initializer_list<const char*> values) {
    char format[400];
    if (LoadLibString(id, format, sizeof format) == 0) return {};
    return qmcommon::FormatTexts(format, values).value_or(format);
}

struct SkeletonForm {
    bool xml;
    bool brk;  // "<BRK/>" in place of 0x14
};

// The skeleton list, line ends written as CR LF since the list is a text file.
std::string Skeleton(SkeletonForm form) {
    const char* separator = form.brk ? "<BRK/><BRK/>\r\n" : "\x14\r\n\x14\r\n";
    const char* first = form.brk ? "<BRK/>\r\n" : "\x14\r\n";
    std::string head = form.xml ? LoadFilled(kXmlHead, {"DOC", "DOC", first}) : "";
    if (head.empty()) head = "<!DOCTYPE DOC SYSTEM \"DOCUMENT.INI\"><DOC>\x14";
    return head + LoadFilled(kFirstSample, {separator, separator, separator}) +
           LoadFilled(kSecondSample, {separator, separator, separator}) + "</DOC>";
}

SkeletonForm ChosenForm() {
    const bool xml = GetOurProfileInt("QMEditor", "USEXMLFORMAT", 0, "QUILLSGML.INI") != 0;
    return {xml, xml};  // a raw marker would not be well-formed XML
}

int32_t GenerateFromMaster(win::HWND owner, const char* supPath, const char* refPath) {
    if (!Exists(refPath)) {
        ShowLibMessage(owner, kNoMasterList, kTitle, win::MB_OK | win::MB_ICONERROR, {refPath});
        return 0;
    }
    std::FILE* master = FOpenWithMessage(refPath, "rb", kMasterOpenError);
    if (master == nullptr) return -1;
    const std::string list = DeriveList(master);
    std::fclose(master);
    return WriteList(supPath, list, kListOpenError) ? 1 : -1;
}

int32_t GenerateWithoutMaster(win::HWND owner, const char* supPath, const char* supTpl) {
    if (!Empty(supTpl) && Exists(supTpl)) {
        // A copy that failed is reported as a failure: the caller must not say it was made.
        return CopyTemplateFile(supTpl, supPath, kTemplateOpenError) == 0 ? 1 : -1;
    }
    if (owner != 0) ShowLibMessage(owner, kNoTemplate, kTitle, win::MB_OK | win::MB_ICONERROR);
    const std::string list = Skeleton(ChosenForm());
    return WriteList(supPath, list, owner != 0 ? kListOpenError : 0) ? 1 : -1;
}

}  // namespace

}  // namespace tagutil

QM_EXPORT int32_t QMAPI GenSuppFromMstr(uint32_t hWnd, const char* supPath, const char* refPath) {
    if (tagutil::Empty(supPath) || tagutil::Empty(refPath)) return 1;
    return qmcommon::ExportGuard(-1, [&] { return tagutil::GenerateFromMaster(hWnd, supPath, refPath); });
}

QM_EXPORT int32_t QMAPI GenSuppNoMstr(uint32_t hWnd, const char* supPath, const char* supTpl) {
    if (tagutil::Empty(supPath)) return 1;
    return qmcommon::ExportGuard(-1, [&] { return tagutil::GenerateWithoutMaster(hWnd, supPath, supTpl); });
}
