/*
 * Follows the program's calls through the lines passed to TraceMsg and writes the wanted ones,
 * indented by call depth, to a text file. While tracing is off, the last line at each depth is
 * still kept in a stack, so that a trigger or the hot key can start the file and replay the chain
 * of calls that led there. InitTrace sets the paths, reads the settings and opens the file, in
 * that order, as each step uses what the one before it stored. All functions share the one
 * TraceState behind S().
 */
#include "explorer/base/DebugTrace.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "explorer/base/Lib.h"
#include "explorer/base/ModuleState.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceCalls.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/ui.h"
#include "platform/vb_datetime.h"
#include "platform/vb_error.h"

namespace DebugTrace {
namespace {

constexpr std::int16_t kLevels = 20;
constexpr std::int16_t kStackDepth = 50;
// Equal to none of the entry types, so the first line after a start is not taken as following a
// BEG and does not move the depth.
constexpr std::int16_t kNoType = 999;
constexpr std::size_t kMaxTriggers = 20;
constexpr int kMaxNumberedCopy = 9999;

constexpr const char* kActivation = "ACTIVATION";
constexpr const char* kLevelsSection = "WHAT_TRACE_LEVELS_TO_CAPTURE";
constexpr const char* kTypesSection = "WHAT_TRACE_TYPES_TO_CAPTURE";
constexpr const char* kDepthSection = "HOW_MUCH_TO_CAPTURE";
constexpr const char* kTextTriggersSection = "TRACE_TEXT_TRIGGERS";
constexpr const char* kLevelTriggersSection = "TRACE_LEVEL_TRIGGERS";
constexpr const char* kTurboSection = "TURBO_MODE";

// Value widths read from the settings file.
constexpr std::uint32_t kValueChars = 10;
constexpr std::uint32_t kTextTriggerChars = 99;
constexpr std::uint32_t kLevelTriggerChars = 5;

constexpr const char* kTracing = " - TRACING";
constexpr const char* kRule = "==========================================================";
constexpr const char* kTriggeredRemark = " (*** This is the line that TRIGGERED the trace ***) ";

// The line last traced at a depth. Every call of every procedure keeps one, mostly with
// tracing off, so a text as short as a label is copied into the entry itself.
class StackEntry {
public:
    std::int16_t level = 0;
    std::int16_t type = 0;

    // The size decides which store is valid: 96 characters go into the array, 97 into the string.
    // A short text leaves an older long one in long_, so Text() has to choose by size_ and not by
    // whether long_ is empty.
    void Keep(std::string_view text) {
        size_ = text.size();
        if (size_ <= kShort) std::memcpy(short_.data(), text.data(), size_);
        else long_.assign(text.data(), size_);
    }
    std::string Text() const { return size_ <= kShort ? std::string(short_.data(), size_) : long_; }

private:
    static constexpr std::size_t kShort = 96;
    std::size_t size_ = 0;
    std::array<char, kShort> short_{};
    std::string long_;
};

// The depth starts at 1 and does not fall below it, which leaves slot 0 of the stack and of the
// level flags unused. The members from bCaptureLevel to lFlushInterval come from the settings
// file, and settingsEcho gathers those settings as text for the head of the trace file.
struct TraceState {
    bool bTraceOn = false;
    bool bTraceStarting = false;
    bool bTraceSuspended = false;
    std::int16_t iTraceDepth = 1;
    std::int16_t iLastTraceType = kNoType;
    std::array<bool, kLevels + 1> bCaptureLevel{};  // index 1..20
    bool bCaptureBeg = true;
    bool bCaptureEnd = true;
    bool bCaptureData = true;
    bool bCaptureErr = true;
    std::int16_t iMaxTraceDepth = 99;
    std::vector<std::string> sTextTriggers;
    std::vector<std::int16_t> iLevelTriggers;
    bool bTurboMode = false;
    std::int32_t lFlushInterval = 0;
    std::int32_t lLinesWritten = 0;
    std::array<StackEntry, kStackDepth + 1> stack{};  // index 1..50
    std::string settingsFile;
    std::string traceFolder;
    std::string traceFile;
    std::string settingsEcho;
    std::string lastEchoSection = "XYZ";
    std::string lastChangedText;
    std::FILE* file = nullptr;
};

// A reset closes the trace file the state holds open.
void CloseFile(TraceState& state) {
    if (state.file != nullptr) std::fclose(state.file);
}

TraceState& S() {
    static ModuleState<TraceState> state([] { return TraceState{}; }, &CloseFile);
    return *state;
}

// ---- small helpers -------------------------------------------------------------------

// A text as a caller cleans a filled buffer: cut at its first NUL, blanks trimmed.
std::string CutAndTrim(const std::string& buffer) {
    // Without a NUL, find gives npos and substr takes the whole buffer.
    std::string text = buffer.substr(0, buffer.find('\0'));
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A whole number within [low, high]; nothing for any other text.
std::optional<long> WholeNumber(const std::string& text, long low, long high) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old value would make a
    // good number look bad. The end pointer catches trailing text: for "12x" it stops at the x,
    // and the result is nothing.
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || value < low || value > high) return std::nullopt;
    return value;
}

std::string TwoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

int Box(const std::string& text, win::UINT type) { return ui::ShowMessage(text, Startup::AppTitle(), type); }

// ---- the trace file ------------------------------------------------------------------

void CloseFile() {
    if (S().file) std::fclose(S().file);
    // The null pointer makes a second close harmless and tells WriteTraceLine to open the file
    // again.
    S().file = nullptr;
}

// Closing first pushes the buffered lines out, so this also serves as the flush in turbo mode. The
// binary mode keeps the "\r\n" of WriteTraceLine as written.
void OpenForAppend() {
    CloseFile();
    S().file = win::OpenFile(S().traceFile, "ab");
}

void WriteTraceLine(const std::string& text) {
    TraceState& s = S();
    if (!s.file) OpenForAppend();
    if (s.file) {
        std::fwrite(text.data(), 1, text.size(), s.file);
        std::fwrite("\r\n", 1, 2, s.file);
    }
    ++s.lLinesWritten;
    if (!s.bTurboMode) {
        CloseFile();
    } else if (s.lFlushInterval > 0 && s.lLinesWritten % s.lFlushInterval == 0) {
        OpenForAppend();
    }
}

void WriteTraceDateTime() {
    WriteTraceLine("");
    WriteTraceLine("Date: " + vb::DateText());
    WriteTraceLine("Time: " + vb::TimeText());
    WriteTraceLine("");
}

void WriteTraceBanner() {
    WriteTraceLine("");
    WriteTraceLine(kRule);
    WriteTraceLine("=====================  TRACE LINES  ======================");
    WriteTraceLine(kRule);
    WriteTraceLine("");
}

// Number 7 gives "QM_TRACE_0007.TXT"; the folder already ends in a backslash.
std::string NumberedCopy(int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", number);
    return S().traceFolder + "QM_TRACE" + "_" + digits + "." + "TXT";
}

// The old trace file survives as the first numbered copy that is free; with all 9999
// taken no copy is made.
void CopyAwayOldTrace() {
    if (!TraceCalls::Exists(S().traceFile)) return;
    // The search starts at 1 each time, so a gap left by a deleted copy is filled first and a
    // higher number need not mean a newer trace.
    for (int number = 1; number <= kMaxNumberedCopy; ++number) {
        std::string copy = NumberedCopy(number);
        if (TraceCalls::Exists(copy)) continue;
        TraceCalls::ShellCopy(S().traceFile, copy);
        return;
    }
}

bool StartTraceFile() {
    // The copy has to come before the "wb" open below, which empties the old file. Later opens
    // append, so the file is emptied only once per start.
    CopyAwayOldTrace();
    CloseFile();
    std::optional<vb::Error> failure;
    S().file = win::OpenFile(S().traceFile, "wb");
    if (!S().file) failure = vb::Error(75);
    S().lLinesWritten = 0;
    WriteTraceLine("Start of QM trace session");
    WriteTraceDateTime();
    WriteTraceLine(S().settingsEcho);
    if (failure) {
        Box("Error while trying to start QM debug/trace session" + std::to_string(failure->Number()) + " - " +
                failure->Description(),
            win::MB_OK | win::MB_ICONSTOP);
    }
    return true;
}

// ---- paths ---------------------------------------------------------------------------

// Makes the folder and every missing parent, the outermost first.
bool MakeTraceFolder() {
    const std::string folder = S().traceFolder.substr(0, S().traceFolder.size() - 1);
    for (std::size_t at = folder.find('\\', 3);; at = folder.find('\\', at + 1)) {
        std::string part = folder.substr(0, at);
        if (!TraceCalls::Exists(part)) {
            try {
                TraceCalls::MakeFolder(part);
            } catch (const vb::Error& error) {
                vb::Err().SetFrom(error);
                Lib::MyErr(" while attempting to create directory " + part);
                vb::Err().Clear();
                return false;
            }
        }
        if (at == std::string::npos) return true;
    }
}

// A settings file already in place is kept, so the user's changes survive; only a missing one is
// copied from the program folder.
bool EnsureSettingsFile() {
    if (TraceCalls::Exists(S().settingsFile)) return true;
    const std::string source = Startup::Globals().sProgramFolder + "\\Trace\\" + "Trace_Settings.ini";
    if (TraceCalls::ShellCopy(source, S().settingsFile)) return true;
    ui::ShowMessage("Error in copying " + source + " to " + S().settingsFile, "Trace settings file",
                    win::MB_OK | win::MB_ICONEXCLAMATION);
    return false;
}

bool SetTracePaths() {
    std::string buffer;
    if (TraceCalls::AppDataFolder(buffer) != 0) {
        Box("Error retrieving User Application Data Path (CSIDL_APPDATA) using the "
            "SHGetFolderPath function.",
            win::MB_OK);
        return false;
    }
    const std::string appData = CutAndTrim(buffer);
    S().settingsFile = appData + "\\Quillmark\\Trace\\" + "Trace_Settings.ini";
    S().traceFolder = appData + "\\Quillmark\\Trace\\TraceLogFiles\\";
    S().traceFile = S().traceFolder + "QM_TRACE.TXT";
    // The settings file lies in the parent of the trace folder, so making the trace folder first
    // also makes the place EnsureSettingsFile copies into.
    if (!MakeTraceFolder()) return false;
    return EnsureSettingsFile();
}

// ---- settings ------------------------------------------------------------------------

void EchoTraceSetting(const std::string& section, const std::string& key, const std::string& value) {
    TraceState& s = S();
    // The section heading is written only when the section changes: two levels switched on give
    // one heading and two lines below it. The starting value "XYZ" equals no section name, so the
    // first setting gets its heading too.
    if (section != s.lastEchoSection) s.settingsEcho += "\r\n[" + section + "]\r\n";
    s.settingsEcho += key + "=" + value + "\r\n";
    s.lastEchoSection = section;
}

// One key's trimmed value, or nothing when the read returned none (a key present with an
// empty value). A missing key reads as its default.
std::optional<std::string> ReadKey(const std::string& section, const std::string& key, const std::string& defaultValue,
                                   std::uint32_t chars) {
    std::string value = CutAndTrim(TraceCalls::ProfileString(section, key, defaultValue, chars + 1, S().settingsFile));
    if (value.empty()) return std::nullopt;
    return value;
}

// Reads a key that every read echoes; the value when there is one.
std::optional<std::string> ReadEchoed(const std::string& section, const std::string& key,
                                      const std::string& defaultValue, std::uint32_t chars) {
    std::optional<std::string> value = ReadKey(section, key, defaultValue, chars);
    if (value) EchoTraceSetting(section, key, *value);
    return value;
}

// Reads a flag echoed only when it is on.
std::optional<bool> ReadOnFlag(const std::string& section, const std::string& key) {
    std::optional<std::string> value = ReadKey(section, key, "0", kValueChars);
    if (!value) return std::nullopt;
    if (*value == "1") EchoTraceSetting(section, key, *value);
    return *value == "1";
}

// Settings are read again at each start. Without the clearing, the trigger lists would grow by the
// same entries each time, because ReadTriggers only appends.
void ResetTraceSettings() {
    TraceState& s = S();
    s.bCaptureBeg = s.bCaptureEnd = s.bCaptureData = s.bCaptureErr = true;
    s.iMaxTraceDepth = 99;
    s.sTextTriggers.clear();
    s.iLevelTriggers.clear();
    s.bCaptureLevel.fill(false);
    s.bTurboMode = false;
}

void ReadLevels() {
    for (int level = 1; level <= kLevels; ++level) {
        if (auto on = ReadOnFlag(kLevelsSection, "CAPTURE_LEVEL_" + TwoDigits(level))) S().bCaptureLevel[level] = *on;
    }
}

void ReadTypes() {
    struct TypeKey {
        const char* key;
        bool TraceState::*flag;
    };
    static constexpr TypeKey kTypeKeys[] = {
        {"CAPTURE_BEG_TRACE_TYPE", &TraceState::bCaptureBeg},
        {"CAPTURE_END_TRACE_TYPE", &TraceState::bCaptureEnd},
        {"CAPTURE_DATA_TRACE_TYPE", &TraceState::bCaptureData},
        {"CAPTURE_ERROR_TRACE_TYPE", &TraceState::bCaptureErr},
    };
    for (const TypeKey& row : kTypeKeys) {
        if (auto on = ReadOnFlag(kTypesSection, row.key)) S().*row.flag = *on;
    }
}

void ReadDepth() {
    auto value = ReadEchoed(kDepthSection, "MAXIMUM_TRACE_NESTING_DEPTH", "99", kValueChars);
    if (!value) return;
    // The limits are those of the 16-bit member, so the cast loses nothing. A text that is no
    // number leaves the 99 set by ResetTraceSettings.
    if (auto depth = WholeNumber(*value, INT16_MIN, INT16_MAX)) S().iMaxTraceDepth = static_cast<std::int16_t>(*depth);
}

void ReadTriggers() {
    for (std::size_t n = 1; n <= kMaxTriggers; ++n) {
        auto text = ReadEchoed(kTextTriggersSection, "TRACE_TEXT_TRIGGER_" + TwoDigits(n), "", kTextTriggerChars);
        // Folded once here, because CheckTraceTriggers compares with the folded trace text. Empty
        // values must stay out of the list: an empty trigger would be found in every line.
        if (text) S().sTextTriggers.push_back(win::FoldCase(*text));
    }
    for (std::size_t n = 1; n <= kMaxTriggers; ++n) {
        auto text = ReadEchoed(kLevelTriggersSection, "TRACE_LEVEL_TRIGGER_" + TwoDigits(n), "", kLevelTriggerChars);
        auto level = text ? WholeNumber(*text, INT16_MIN, INT16_MAX) : std::nullopt;
        if (level) S().iLevelTriggers.push_back(static_cast<std::int16_t>(*level));
    }
}

void ReadTurbo() {
    if (auto turbo = ReadEchoed(kTurboSection, "USE_TURBO_MODE", "0", kValueChars)) S().bTurboMode = *turbo == "1";
    auto interval =
        ReadEchoed(kTurboSection, "NUMBER_OF_TRACE_LINES_BEFORE_FLUSHING_BUFFERS_TO_DISK", "99999", kValueChars);
    auto number = interval ? WholeNumber(*interval, INT32_MIN, INT32_MAX) : std::nullopt;
    if (number) S().lFlushInterval = static_cast<std::int32_t>(*number);
}

bool ReadTraceSettings() {
    ResetTraceSettings();
    S().settingsEcho.clear();
    S().lastEchoSection = "XYZ";
    // This only ever sets the flag, so a start the caller requested goes ahead even when the file
    // says "0".
    if (auto on = ReadEchoed(kActivation, "TURN_TRACE_ON", "0", kValueChars); on && *on == "1")
        S().bTraceStarting = true;
    ReadLevels();
    ReadTypes();
    ReadDepth();
    ReadTriggers();
    ReadTurbo();
    return true;
}

// ---- lines, stack and triggers -------------------------------------------------------

const char* Prefix(std::int16_t type) {
    switch (type) {
        case BEG:
            return "BEG: ";
        case END:
            return "END: ";
        case ERR:
            return "ERR: ";
        default:
            return "";
    }
}

bool TypeCaptured(std::int16_t type) {
    const TraceState& s = S();
    switch (type) {
        case BEG:
            return s.bCaptureBeg;
        case END:
            return s.bCaptureEnd;
        case DATA:
            return s.bCaptureData;
        case ERR:
            return s.bCaptureErr;
        default:
            return true;
    }
}

void WriteEntry(std::string_view text, std::int16_t type) {
    if (type < BEG || type > ERR) return;
    const std::int16_t last = S().iLastTraceType;
    if ((type == BEG && last != BEG) || ((type == DATA || type == ERR) && last == END)) WriteTraceLine("");
    // Five blanks for each level below the first: depth 3 gives 10. MoveDepth keeps the depth at 1
    // or more, so the count cannot be negative.
    std::string line(static_cast<std::size_t>(S().iTraceDepth - 1) * 5, ' ');
    WriteTraceLine(line.append(Prefix(type)).append(text));
}

// The step inwards waits for the line after a BEG, so that the BEG stays at its caller's depth.
// BEG, DATA, END from depth 1 give 1, 2, 1. An END right after its BEG first steps to 2 and then
// back to 1, so both stand at the same indent.
void MoveDepth(TraceState& s, std::int16_t type) {
    if (s.iLastTraceType == BEG) ++s.iTraceDepth;
    if (type == END && s.iTraceDepth > 1) --s.iTraceDepth;
}

// Replays the stored chain of calls up to `count` (at most the 50 stored depths). Only a
// trace that did start is replayed: replaying while off would meet the triggers again.
void DumpTraceStack(std::int16_t count) {
    if (!S().bTraceOn) return;
    WriteTraceBanner();
    const std::int16_t last = std::min(count, kStackDepth);
    for (std::int16_t depth = 1; depth <= last; ++depth) {
        const StackEntry& entry = S().stack[depth];
        // Text() makes a copy, which matters because TraceMsg stores the line again, possibly in
        // this same entry. It also works out the depth anew from the 1 that InitTrace left, and
        // drops entries whose level is not captured.
        std::string text = entry.Text();
        if (depth == last) text += kTriggeredRemark;
        TraceMsg(entry.level, text, static_cast<TraceEntryType>(entry.type));
    }
}

void TriggerTrace() {
    // Saved first, because InitTrace sets the depth back to 1.
    const std::int16_t depth = S().iTraceDepth;
    InitTrace(true);
    WriteTraceLine("**** TRACE HAS BEEN TRIGGERED **** ");
    WriteTraceLine("");
    DumpTraceStack(depth);
}

// Level triggers are tried before text triggers, and the first match ends the search. True tells
// TraceMsg that the line has been dealt with through the replay and must not be handled again.
bool CheckTraceTriggers(std::int16_t level, std::string_view text) {
    for (std::int16_t trigger : S().iLevelTriggers) {
        if (trigger != level) continue;
        Box("Tracing has been automatically triggered by encountering a level " + std::to_string(level) + " trace line",
            win::MB_OK);
        // InitTrace, called in here, clears and refills the trigger lists, so the loop must not
        // continue afterwards and the trigger's text has to be used before.
        TriggerTrace();
        return true;
    }
    const std::string upper = win::FoldCase(text);
    for (const std::string& trigger : S().sTextTriggers) {
        if (upper.find(trigger) == std::string::npos) continue;
        Box(std::string("Tracing has been automatically triggered by encountering a trace line "
                        "that ") +
                " contained: " + trigger,
            win::MB_OK);
        TriggerTrace();
        return true;
    }
    return false;
}

}  // namespace

// Lines are dropped while tracing is suspended or being started. With tracing on, a level that is
// not captured returns before MoveDepth, so its calls add no indent; with tracing off, all levels
// move the depth. A line too deep to be stored or written still moves it, so the later END lines
// lead back to the right place.
void TraceMsg(std::int16_t level, std::string_view text, TraceEntryType type) {
    TraceState& s = S();
    if (s.bTraceSuspended) return;
    if (level < 1 || level > kLevels || s.bTraceStarting) return;
    if (s.bTraceOn && !s.bCaptureLevel[level]) return;
    MoveDepth(s, type);
    if (s.iTraceDepth <= s.iMaxTraceDepth && s.iTraceDepth <= kStackDepth) {
        StackEntry& entry = s.stack[s.iTraceDepth];
        entry.level = level;
        entry.Keep(text);
        entry.type = type;
    }
    // Most calls come with tracing off, so the check, which folds the text's case, is skipped when
    // there is nothing to look for.
    const bool hasTriggers = !s.sTextTriggers.empty() || !s.iLevelTriggers.empty();
    if (!s.bTraceOn && hasTriggers && CheckTraceTriggers(level, text)) return;
    if (s.bTraceOn && TypeCaptured(type) && s.iTraceDepth <= s.iMaxTraceDepth) WriteEntry(text, type);
    // Set even when the line's type is not captured, since MoveDepth must see each BEG whether it
    // was written or not.
    s.iLastTraceType = type;
}

bool InitTrace(bool requested) {
    TraceState& s = S();
    CloseFile();
    s.bTraceOn = false;
    // While this is set, TraceMsg ignores lines, so nothing traced during the setup reaches a file
    // that is not ready.
    s.bTraceStarting = requested;
    if (SetTracePaths() && ReadTraceSettings() && s.bTraceStarting) {
        if (StartTraceFile()) {
            s.bTraceOn = true;
            // For a requested start, ToggleTrace and TriggerTrace write their own heading first
            // and get the banner from DumpTraceStack.
            if (!requested) WriteTraceBanner();
        }
        s.bTraceStarting = false;
    }
    s.iTraceDepth = 1;
    s.iLastTraceType = kNoType;
    return true;
}

void ToggleTrace() {
    TraceState& s = S();
    if (s.bTraceOn) {
        WriteTraceLine("");
        WriteTraceLine("**** TRACE HAS BEEN TURNED OFF BY <CTRL><ALT><SHIFT><F12> **** ");
        Box("Tracing has been turned OFF", win::MB_OK);
        WriteTraceDateTime();
        // Outside turbo mode the last line written has already closed the file.
        if (s.bTurboMode) CloseFile();
        s.bTraceOn = false;
        return;
    }
    const std::int16_t depth = s.iTraceDepth;
    InitTrace(true);
    WriteTraceLine("**** TRACE HAS TURNED ON BY <CTRL><ALT><SHIFT><F12> **** ");
    Box("Tracing has been turned ON", win::MB_OK);
    DumpTraceStack(depth);
}

std::string TraceCaption(const std::string& caption) {
    const bool marked = caption.find(kTracing) != std::string::npos;
    if (S().bTraceOn) return marked ? caption : caption + kTracing;
    // " - TRACING" has 10 characters: "Explorer - TRACING" becomes "Explorer". The cut relies on
    // the mark standing at the end of the caption.
    return marked ? caption.substr(0, caption.size() - 10) : caption;
}

void TraceChangedText(const std::string& text) {
    if (!S().bTraceOn || text == S().lastChangedText) return;
    S().lastChangedText = text;
    TraceMsg(10, text, DATA);
}

// TraceMsg returns before it touches the depth or the stack, so calls that both begin and end
// during the pause leave the indent as it was.
void SuspendTrace() {
    if (!S().bTraceOn) return;
    CloseFile();
    S().bTraceSuspended = true;
}

void ResumeTrace() {
    // Outside turbo mode nothing needs opening, as the next line opens the file itself.
    if (S().bTraceOn && S().bTurboMode) OpenForAppend();
    S().bTraceSuspended = false;
}

void FlushTraceFile() {
    if (S().bTraceOn && S().bTurboMode) OpenForAppend();
}

}  // namespace DebugTrace
