#pragma once
// Word publishing: the processed print files of the current project converted one by one
// by the installed publisher with the publishing template's macros, page numbers carried
// from each document to the next, and the Word folder combined into one document; the
// values it exchanges with the template under the settings key "WordQuill", the exchange
// file WPHF.TMP, and the trace lines of every step.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "libs/abi/records.h"
#include "platform/win_types.h"

namespace WrdQuill {

constexpr const char* kApp = "WordQuill";
constexpr const char* kTruncated = "WasHeaderOrFooterTruncated";
constexpr const char* kShifted = "WasHeaderOrFooterShifted";
constexpr const char* kCombining = "CurrentlyCombiningWordFiles";
constexpr const char* kLastPage = "LastPageNumberUsedInMicrosoftWord";
constexpr const char* kShowDialog = "ShowDialog";
constexpr std::int32_t kRegistryWriteError = -2147221494;
// The trace level of publishing's trace lines.
inline constexpr std::int16_t kTraceLevel = 3;

// What the print dialog shows of a publishing run: the file list, the progress bar, its
// own repaint, and the main window's tree refreshed when the Word folder was made.
struct PublishView {
    std::function<void(int maximum)> startProgress;
    std::function<void()> stepProgress;
    std::function<void(int row)> selectFileRow;
    std::function<void()> repaintOwner;
    std::function<void()> refreshTree;
};

struct PublishRequest {
    win::HWND hWnd = 0;
    std::vector<std::string> PrintFiles;
    std::string PrintDir;  // ends in "\"
    std::string WordDir;
    PublishView view;
    bool Combine = false;
    bool RestartPages = false;
    std::string UnitsMacro;  // "QMCmdCnvtE", "QMCmdCnvtM", "QMCmdCnvtB" or empty
};

// True for the length of a publishing run (the tailoring dialog reads it).
bool& PublishingToWord();

// Publishes the request's files: 1 when the run went through, 0 when it was refused,
// cancelled or failed. StartPage comes back as the page after the last converted section
// unless page numbers restart.
std::int16_t ConvertSecToWord(const PublishRequest& request, std::int16_t& StartPage);

// The tailoring dialog as publishing uses it, installed by the main window: loaded over the
// print files of the sections, its instructions replaced, OK enabled; silent settles the
// options as loaded without showing it (true), else it is shown and tells whether OK ended it.
using TailorPrintFilesFn =
    std::function<bool(const std::vector<std::string>& sections, const std::string& instructions, bool silent)>;
void SetTailorPrintFiles(TailorPrintFilesFn tailor);

// The tailoring options of the listed files settled before publishing; the files to publish.
std::vector<std::string> SelectTAIOPTsForConvt(const std::vector<std::string>& files, const std::string& folder,
                                               bool silent);
// True when the file holds "<TAI OPT=".
bool HasTAI(const std::string& path);
// True when a program winword.exe runs.
bool IsWordRunning();
// The full path of the publishing template.
std::string SetWordQuillTemplate();

// The values the template leaves: a value that cannot be read counts as 1 for the flags;
// an unreadable page count raises an error, so publishing stops instead of guessing.
std::int16_t GetNumberOfPagesInLastWordDocument();
std::int16_t GetWasHeaderOrFooterTruncated();
std::int16_t GetWasHeaderOrFooterShifted();

// A text value under "WordQuill"; false when it could not be written or read.
bool WriteValue(const std::string& name, const std::string& value);
bool ReadValue(const std::string& name, std::int32_t bufferChars, std::string& value);

void TraceEnter(const std::string& text, std::int16_t level);
void TraceExit(const std::string& text, std::int16_t level);
void TraceNote(const std::string& text, std::int16_t level);

// frmPrint.WriteWordPublishTempFile: WPHF.TMP of the current project from its last print
// configuration, which is read into the record.
void WriteWordPublishTempFile(PrintFormat& format);
// The line cut before its third "|"; a cut is traced.
std::string EnsurePipeCoherence(const std::string& line);

}  // namespace WrdQuill
