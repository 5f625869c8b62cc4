/*
 * Finds, starts and checks programs outside this one, and makes the temporary files that such
 * lookups need. fGetAppPath shows the path through the helpers: NewTempFile gets the temporary
 * folder, lets Windows create a file there and renames it to the wanted extension, then the shell
 * is asked which program opens it. The Word functions ask the desktop for its default program at
 * each call, while AppIsRunning reads the shared WordState, which has to be filled beforehand.
 * Lookups that fail mostly answer with an empty text or false instead of an error.
 */
#include "explorer/common/Lib_OutsidePrograms.h"

#include <cstdio>

#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/ModuleState.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "platform/cp1252.h"
#include "platform/desktop_default.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/vb_error.h"

namespace Lib {

namespace {

using DebugTrace::TraceScope;
namespace Windows = ExternalPrograms_Windows;

// The value does not fit a signed 32-bit number, so it is written unsigned and cast to the type
// that the registry call takes.
constexpr std::int32_t kLocalMachine = static_cast<std::int32_t>(0x80000002u);
constexpr const char* kAppPaths = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
constexpr std::int32_t kBufferSize = 255;
// FindExecutable reports success with a result above 32; values up to 32 are error codes.
constexpr std::int32_t kFoundAbove = 32;
constexpr std::int32_t kShowWindow = 5;

void TraceData(const std::string& text) { DebugTrace::TraceMsg(3, text, DebugTrace::DATA); }

// The temporary folder as Windows answers it, asked again with a buffer of the size it
// needs; empty when it answers nothing.
std::string TempFolder() {
    std::string buffer(kBufferSize, ' ');
    std::int32_t length = Windows::GetTempPath_ZZ(kBufferSize, buffer);
    // GetTempPath answers with the size it needs when the buffer is too small, and otherwise with
    // the length written. A result above 255 therefore means that the buffer holds no usable path
    // yet.
    if (length > kBufferSize) {
        buffer.assign(static_cast<std::size_t>(length) + 1, ' ');
        length = Windows::GetTempPath_ZZ(length + 1, buffer);
    }
    // Cuts off the padding blanks and the terminator behind the path.
    return length <= 0 ? std::string() : buffer.substr(0, static_cast<std::size_t>(length));
}

// A new temporary file named after the extension, holding the contents.
std::string MakeTempFile(const std::string& folder, const std::string& ext, const std::string& contents) {
    std::string buffer(kBufferSize, ' ');
    // With 0 as the number, Windows picks a free name and creates the file itself, which reserves
    // the name.
    if (Windows::GetTempFileName_ZZ(folder, ext, 0, buffer) <= 0) return {};
    std::string name = Print::MyTrim(buffer);
    if (std::FILE* file = win::OpenFile(name, "wb")) {
        std::fwrite(contents.data(), 1, contents.size(), file);
        std::fclose(file);
    }
    return name;
}

// The temporary name with the extension in place of ".tmp"; Windows names its temporary
// files in lower case, the platform in upper case, so the case is not compared.
std::string WithExtension(const std::string& tempName, const std::string& ext) {
    std::size_t at = win::FoldCase(tempName).find(".TMP");
    // The position found in the folded copy is used on the original text, so folding must keep the
    // length. "C:\TEMP\AB12.TMP" with ".rtf" gives "C:\TEMP\AB12.rtf".
    return at == std::string::npos ? tempName : tempName.substr(0, at) + ext;
}

}  // namespace

// One shared object, handed out by reference: what a caller writes here is what AppIsRunning later
// reads.
WordState& TheWordState() {
    static ModuleState<WordState> state;
    return *state;
}

// Each step needs the one before, and the first that fails ends the work with an empty path. The
// extension brings its own dot, because it replaces ".tmp" whole.
std::string NewTempFile(const std::string& ext, const std::string& contents) {
    if (ext.empty()) return {};
    std::string folder = TempFolder();
    if (folder.empty()) return {};
    std::string tempName = MakeTempFile(folder, ext, contents);
    if (tempName.empty()) return {};
    std::string target = WithExtension(tempName, ext);
    return MoveFile(tempName, target) ? target : std::string();
}

std::string fGetAppPath(const std::string& ext) {
    TraceScope trace(3, "Lib:fGetAppPath()");
    std::string result;
    try {
        // FindExecutable works on an existing file, so one of the wanted type is made just for the
        // question.
        const std::string target = NewTempFile(ext, "It is safe to delete this temporary file");
        if (target.empty()) return result;
        // The shell writes up to MAX_PATH bytes into the answer, more than 255.
        std::string program(win::MAX_PATH, ' ');
        if (Windows::FindExecutable_ZZ(target, nullptr, program) > kFoundAbove) result = Print::MyTrim(program);
        // The file may go only after the shell has answered. It is deleted whether or not a
        // program was found.
        win::DeleteFile(target.c_str());
    } catch (const vb::Error&) {
    }
    return result;
}

bool IsWebAddress(const std::string& address) {
    for (const std::string scheme : {"http://", "https://"})
        if (win::FoldCase(address.substr(0, scheme.size())) == win::FoldCase(scheme)) return true;
    return false;
}

std::string WebAddressOrEmpty(const std::string& address) { return IsWebAddress(address) ? address : ""; }

bool WordExists(std::string& path, std::int16_t& version) {
    TraceScope trace(3, "Lib:WordExists()");
    version = 0;
    const std::optional<win::DesktopProgram> program = win::DefaultDesktopProgram(win::kWordDocumentType);
    // The path is overwritten in both cases, so an old value does not survive when no program is
    // found. TheWordState is not touched here; storing the answer is up to the caller.
    path = program ? win::WindowsPath(program->program) : std::string();
    return program.has_value();
}

bool OpenInWord(const std::string& path) {
    TraceScope trace(3, "Lib:OpenInWord()");
    const std::optional<win::DesktopProgram> program = win::DefaultDesktopProgram(win::kWordDocumentType);
    if (!program) return false;
    const win::HANDLE process = win::StartDesktopProgram(*program, path);
    if (process == 0) return false;
    // Gives up only this side's handle; the started program runs on.
    win::CloseProcessHandle(process);
    return true;
}

std::string CheckWordPath(std::string& folder) {
    TraceScope trace(3, "Lib:CheckWordPath()");
    if (folder.empty()) return {};
    if (folder.front() == '"') folder.erase(0, 1);
    // Tested again because a folder of one single quote is empty by now, and back() needs at least
    // one character.
    if (!folder.empty() && folder.back() == '"') folder.pop_back();
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    std::string program = folder + "winword.exe";
    return ExistsFile(program) ? program : std::string();
}

std::int32_t AppIsRunning(std::string& name) {
    TraceScope trace(3, "Lib:AppIsRunning()");
    // Stays -1 when the lookup raises an error, which keeps "cannot be told" apart from the 0 of
    // "not running".
    std::int32_t result = -1;
    try {
        const WordState& word = TheWordState();
        // The derived name goes back through the reference, so the caller learns which program was
        // asked about. Without a known Word the empty name is passed on as it is.
        if (name.empty() && word.bWordExists) name = Print::FileNameFromPath(word.sWordPath, 1, 0);
        result = ExternalPrograms_Quillmark::IsAppRunning_ZZ(name);
    } catch (const vb::Error&) {
    }
    return result;
}

std::string QMGetExePath(const std::string& sExeFile) {
    TraceScope trace(3, "Lib:QMGetExePath()");
    std::string key = kAppPaths + sExeFile;
    std::string value;
    std::string result;
    // The "Path" value is a folder and gets the file name added; the value of the second lookup is
    // taken whole. When both lookups fail, the result stays empty.
    if (Tools::GetKeyValue(kLocalMachine, key, "Path", value)) result = value + sExeFile;
    else if (Tools::GetKeyValue(kLocalMachine, key, "", value)) result = value;
    TraceData("sExeFile = " + sExeFile);
    TraceData("RESULT = " + result);
    return result;
}

// Programs and libraries here carry no version resource, so no file has a version text and
// every answer is the one for a file without it.
std::int16_t GetMajorFileVersion(const std::string& sFilePath) {
    TraceScope trace(3, "Lib:GetMajorFileVersion()");
    const std::int16_t result = -1;
    TraceData("sFilePath = " + sFilePath);
    TraceData("RESULT = " + std::to_string(result));
    return result;
}

void ShowFindDialog(const std::string& folder) {
    TraceScope trace(3, "Lib:ShowFindDialog");
    try {
        Windows::ShellExecute_ZZ(0, "find", folder, nullptr, nullptr, kShowWindow);
    } catch (const vb::Error& error) {
        // Puts the caught error into Err before MyErr is called to report it.
        vb::Err().SetFrom(error);
        MyErr(" while attempting to find files");
    }
}

}  // namespace Lib
