/*
 * Runs one step over a list of section names and keeps a status log and a progress window
 * meanwhile. RenumberSections and ConvertSections differ only in the BatchKind and the name limit
 * they give to RunBatch, which does the looping, logging and counting. The step loads a section,
 * edits it in memory and writes it back only when the edit succeeded, so a failure before the
 * write leaves the file alone. It reports through a SectionResult and touches neither the log nor
 * the window itself.
 */
#include "libs/prep/renumber_run.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "libs/common/format.h"
#include "libs/prep/prep_settings.h"
#include "libs/prep/progress.h"
#include "libs/prep/renumber.h"
#include "libs/prep/shared/global_buffer.h"
#include "libs/prep/subpart_index.h"
#include "libs/prep/tagged_files.h"
#include "libs/prep/text_search.h"
#include "platform/clock.h"
#include "platform/file_io.h"

namespace qmprep {
namespace {

constexpr std::size_t kConvertNameLimit = 70;

// RunBatch adds up only Succeeded. Failed and NotCounted both end in the last summary figure and
// differ just in the log line that comes with them.
enum class Outcome { Succeeded, Failed, NotCounted };

struct SectionResult {
    Outcome outcome;
    const char* action;   // shown in the Action field, or null
    std::string logLine;  // empty for none
};

// What the two runs differ in.
struct BatchKind {
    const char* logName;
    const char* caption;
    const char* folderLabel;
    // In the order of the figures in RunBatch: visited, succeeded, and the rest.
    const char* summaryLabels[3];
    std::function<SectionResult(const char* folder, const std::string& file)> step;
};

// The action serves twice, as the text for the progress window and as the start of the log line,
// so the two agree.
SectionResult Failure(const char* action, const char* folder, const std::string& file) {
    return SectionResult{Outcome::Failed, action, qmcommon::Format("%s %s\\%s ", action, folder, file)};
}

// A section text loaded whole, freed at the end.
class LoadedSection {
public:
    LoadedSection(const char* folder, const std::string& file, bool convert) {
        buffer_.size = kQuarterSlack;
        buffer_.text = LoadTextFile("%s\\%s", folder, file.c_str(), &buffer_.size, convert);
    }
    // Frees the pointer the buffer holds at the end, which need not be the one first loaded, as
    // edits work on the same buffer. Copying is ruled out because two owners would free one text.
    ~LoadedSection() { FreeGlobalBuffer(buffer_.text); }
    LoadedSection(const LoadedSection&) = delete;
    LoadedSection& operator=(const LoadedSection&) = delete;
    bool Loaded() const { return buffer_.text != nullptr; }
    SectionBuffer& Buffer() { return buffer_; }

private:
    SectionBuffer buffer_;
};

SectionResult RenumberOne(const char* folder, const std::string& file) {
    LoadedSection section(folder, file, true);
    if (!section.Loaded()) return Failure("Failed to open", folder, file);
    // The numbering state is shared between sections, so it has to be started from this text
    // before `enabled` is read; otherwise the answer would belong to the section before.
    StartNumbering(NumberState(), section.Buffer().text, 0);
    // RenumberSection would do nothing here either, but returning now also spares the file a
    // rewrite.
    if (NumberState().enabled != 0) return SectionResult{Outcome::Succeeded, nullptr, {}};
    RenumberSection(section.Buffer(), NumberState());
    if (SaveTextFile(section.Buffer().text, "%s\\%s", folder, file.c_str(), false) == 0)
        return Failure("Failed to save", folder, file);
    return SectionResult{Outcome::Succeeded, nullptr, {}};
}

SectionResult ConvertOne(const char* folder, const std::string& file, bool ignoreMeta) {
    LoadedSection section(folder, file, false);
    if (!section.Loaded()) return Failure("Failed to open", folder, file);
    if (GetAutoNumberMode(section.Buffer().text, 0) >= kAutoNumberDecimal && !ignoreMeta) {
        // The name is padded or cut to 18 characters to line up the log: "01 33 00.sec" has 12 and
        // gets six blanks.
        return SectionResult{
            Outcome::NotCounted, nullptr,
            qmcommon::Format("Section %-*.*s not converted because it already uses automatic numbering.", 18, 18,
                             file)};
    }
    // Zero also comes back when no title lost a number, so such a section is logged as a failure
    // and its file stays as it was, even if the meta tag went into the buffer.
    if (ConvertSectionToAutoNumbering(section.Buffer()) == 0) return Failure("Failed to convert", folder, file);
    if (!win::ReplaceFileBytes(PathAt("%s\\%s", folder, file.c_str()), section.Buffer().text))
        return Failure("Failed to save", folder, file);
    return SectionResult{Outcome::Succeeded, nullptr, {}};
}

void WriteLine(std::FILE* log, const std::string& line) { std::fputs((line + "\n").c_str(), log); }

void WriteHead(std::FILE* log, const BatchKind& kind, const char* folder) {
    win::SYSTEMTIME now{};
    win::GetLocalTime(&now);
    WriteLine(log, qmcommon::Format("%s Status Log", kind.caption));
    WriteLine(log, qmcommon::Format("Run on: %02d/%02d/%04d", now.wMonth, now.wDay, now.wYear));
    WriteLine(log, std::string(kind.folderLabel) + folder);
    WriteLine(log, "");
}

// The file name of a list entry, or empty for a name that would leave the folder.
std::string FileOf(const char* name, std::size_t limit) {
    // The empty name tells RunBatch to log the entry as a failure without running the step on it.
    if (!IsBareFileName(name)) return std::string();
    // With a limit of 70 a name of 80 characters is cut to its first 70 before the extension; npos
    // takes the name whole.
    return std::string(name, strnlen(name, limit)) + ".sec";
}

int32_t RunBatch(const BatchKind& kind, std::size_t nameLimit, win::HWND owner, const char* logFolder,
                 const char* folder, const char* names, int32_t count) {
    std::FILE* log = OpenFileAt("w", "%s\\%s", logFolder, kind.logName);
    // Returns before the progress window is opened, so there is nothing to close.
    if (log == nullptr) return -1;
    // WriteHead adds the folder to a std::string, which must not be given a null pointer.
    const char* sectionFolder = folder == nullptr ? "" : folder;
    WriteHead(log, kind, sectionFolder);
    OpenProgressDialog(owner, kind.caption);
    int32_t visited = 0;
    int32_t succeeded = 0;
    // The names stand one behind another, each with its own NUL, and an empty one ends the list.
    // The count is tested before the name is read, so nothing behind the last counted name is
    // touched.
    for (const char* name = names; name != nullptr && visited < count && *name != '\0' && !CheckCancel();
         name += std::strlen(name) + 1) {
        SetProgressText(kProgressFile, name);
        const std::string file = FileOf(name, nameLimit);
        const SectionResult result = file.empty() ? Failure("Failed to open", sectionFolder, name + std::string(".sec"))
                                                  : kind.step(sectionFolder, file);
        if (result.action != nullptr) SetProgressText(kProgressAction, result.action);
        if (!result.logLine.empty()) WriteLine(log, result.logLine);
        if (result.outcome == Outcome::Succeeded) ++succeeded;
        // Worked out before this section is counted, so four names show 0, 25, 50 and 75 percent.
        // The loop condition keeps `count` above zero here.
        SetProgressText(kProgressAction, qmcommon::Format("%3.0f%% Complete", 100.0 * visited / count).c_str());
        ++visited;
    }
    WriteLine(log, "");
    WriteLine(log, "Summary ------------------");
    // Names not reached after a cancel are in none of the figures. Five visited with three
    // successes, one failure and one skipped give 5, 3 and 2.
    const int32_t figures[] = {visited, succeeded, visited - succeeded};
    for (int i = 0; i < 3; ++i) WriteLine(log, kind.summaryLabels[i] + std::to_string(figures[i]));
    std::fclose(log);
    CloseProgressDialog();
    return succeeded;
}

}  // namespace

int32_t RenumberSections(win::HWND owner, const char* logFolder, const char* folder, const char* names, int32_t count) {
    const BatchKind kind{"renum.log",
                         "Renumber Master Sections",
                         "Master: ",
                         {"Sections processed: ", "Succeeded:          ", "Failed:             "},
                         RenumberOne};
    return RunBatch(kind, std::string::npos, owner, logFolder, folder, names, count);
}

int32_t ConvertSections(win::HWND owner, const char* logFolder, const char* folder, const char* names, int32_t count) {
    // Read once ahead of the run and captured by value, so one batch treats its sections alike.
    const bool ignoreMeta = ReadSetting(Setting::IgnoreMetaForConvert) != 0;
    const BatchKind kind{
        "QMAutoConvert.log",
        "Converting Sections to Use Automatic Numbering",
        "Master/Job Path: ",
        {"Sections Processed: ", "Succeeded:          ", "Not Processed:      "},
        [ignoreMeta](const char* f, const std::string& file) { return ConvertOne(f, file, ignoreMeta); }};
    return RunBatch(kind, kConvertNameLimit, owner, logFolder, folder, names, count);
}

}  // namespace qmprep
