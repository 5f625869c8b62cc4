/*
 * Interprets and formats section numbers in the 1995 form (five digits, perhaps a letter) and the
 * 2010 form (digit pairs), finds section and division titles, and checks project and document
 * names. Typed numbers are first stripped of separators and fill characters, then rebuilt in the
 * wanted form, and the level procedure puts the result into a masked box. The Quillmark library
 * decides which names are section numbers. The message box and the tagged-file reader are reached
 * through one shared table of function pointers.
 */
#include "explorer/projects/SectionNumbers.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/FileIO_TaggedText.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Lib_Text.h"
#include "explorer/base/Print_OptionBits.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_OkAll.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "platform/cp1252.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace Lib {

namespace {

using DebugTrace::DATA;
using DebugTrace::TraceMsg;
using DebugTrace::TraceScope;
namespace Q = ExternalPrograms_Quillmark;
using textutil::TrimBlanks;

// The separators MaskedDigits inserts and the underscore with which cvtSecMF04 fills missing
// digits. Removing these characters therefore undoes the masking.
constexpr std::string_view kMaskChars = " ._";
constexpr std::int32_t kReportBit = 0x2;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool StartsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

// Zero means the name is not a section number. CheckMasterFormat takes kinds above 2 as
// MasterFormat 2010.
std::int32_t SectionKind(const std::string& name) { return Q::IsValidSectionName_ZZ(name); }

struct ProcedureNumbers {
    const char* number;
    const char* alt1;
    const char* alt2;
    const char* label;
};

// The lookup matches the first column exactly, so every number of a group needs a row of its own,
// naming the other two as alternates.
constexpr std::array<ProcedureNumbers, 6> kProcedureNumbers{{
    {"01300", "01330", "01 33 00", "Submittal Procedure Section"},
    {"01330", "01300", "01 33 00", "Submittal Procedure Section"},
    {"01 33 00", "01300", "01330", "Submittal Procedure Section"},
    {"01090", "01420", "01 42 00", "Reference Address Section"},
    {"01420", "01090", "01 42 00", "Reference Address Section"},
    {"01 42 00", "01090", "01420", "Reference Address Section"},
}};

// Ordered as the entries of the level list, since MaskOfLevel indexes it by list position. The
// middle value is the mask's own length and the last is the number of digit pairs.
constexpr std::array<SectionMask, 3> kMasks{{
    {"## ## ##", 8, 3},
    {"## ## ##.##", 11, 4},
    {"## ## ##.## ##", 14, 5},
}};

// Kept in upper case because ValidProjName folds the name before comparing.
constexpr std::array<const char*, 3> kReservedProjNames{"JOBS", "MASTERS", "UNKNOWN"};

// The "NN NN NN", ".NN" and " NN" groups of a 2010 number from its digits (at least as
// many as the levels take).
std::string MaskedDigits(const std::string& digits, std::int16_t levels) {
    // For "0133001015", three levels give "01 33 00", four give "01 33 00.10" and five give "01 33
    // 00.10 15". Digits beyond the level are ignored.
    std::string text = digits.substr(0, 2) + " " + digits.substr(2, 2) + " " + digits.substr(4, 2);
    if (levels >= 4) text += "." + digits.substr(6, 2);
    if (levels == 5) text += " " + digits.substr(8, 2);
    return text;
}

// Two digits per level; a level other than 4 or 5 is treated as 3.
std::int16_t DigitCount(std::int16_t levels) {
    return static_cast<std::int16_t>(levels == 5 ? 10 : levels == 4 ? 8 : 6);
}

std::string IllegalNameChars() { return Startup::Globals().sIllegalNameChars; }

std::int16_t OkAllBox(const std::string& message, std::int16_t current) { return Tools::OkAll(message, current); }

// The element's text as the tagged-file reader gives it, or nothing when it has no such element.
std::optional<std::string> ElementContent(const std::string& tag, const std::string& path, bool revisions, bool strip) {
    // Nothing means that no such element was found, which keeps it apart from an element with
    // empty text.
    std::string content;
    if (!FileIO::GetContentInTag(tag, content, path, revisions, strip)) return std::nullopt;
    return content;
}

// The file that holds the title of the named file, or nothing; a register has a title
// of its own, returned in fixedTitle.
std::optional<std::string> TitleSource(const std::string& file, const std::string& name, const std::string& sectionsDir,
                                       const std::string& printDir, std::string& fixedTitle) {
    std::string section = name;
    // "01300SCP" is looked up as section 01300. The length test comes first because the
    // subtraction would wrap on a shorter name. The later tests use the full name again.
    if (section.size() >= 3 && section.compare(section.size() - 3, 3, "SCP") == 0) section.resize(section.size() - 3);
    if (SectionKind(section) != 0) return CreatePathName(sectionsDir, section + ".sec");
    std::int32_t option = 0;
    std::string ignored = "Ignore";
    if (Print::CheckPrintOptions(name + ".rpt", option, ignored)) {
        // A known report without this bit has no title, and the search ends here rather than
        // trying the cases below.
        if ((option & kReportBit) == 0) return std::nullopt;
        return CreatePathName(printDir, name + ".rpt");
    }
    if (name == "PROJSCP" || name == "PROJECT") return CreatePathName(printDir, name + ".toc");
    // The register has no file to read, so the title goes out through fixedTitle and the empty
    // result tells GetSecTitle to skip reading.
    if (name == "REGISTER") {
        fixedTitle = Projects::CurProj().Name + " SUBMITTAL REGISTER";
        return std::nullopt;
    }
    if (Projects::CurProj().PType == Projects::kJob && win::LowerCase(GetFileExt(file)) == ".pdf")
        return CreatePathName(sectionsDir, name + ".tpl");
    return std::nullopt;
}

// Runs one change of the box; a text that does not fit the mask (380) is cleared under
// the kept mask and the change is made again.
template <class Step>
void FitToMask(SectionNumberBox& box, Step step) {
    try {
        step();
    } catch (const vb::Error& error) {
        // Only 380 is handled; another error goes on to the caller.
        if (error.Number() != 380) throw;
        const std::string mask = box.Mask();
        // The mask is lifted before the text is cleared, then put back over an empty box. If the
        // step fails again, that error reaches the caller.
        box.SetMask("");
        box.SetText("");
        box.SetMask(mask);
        step();
    }
}

}  // namespace

SectionNumberServices& SectionServices() {
    // One table for the whole program, returned by modifiable reference: an entry replaced by a
    // caller takes effect in MatchesJobSubmittalType and GetSecTitle from then on.
    static SectionNumberServices services{&OkAllBox, &ElementContent};
    return services;
}

std::string ProjType(const ProjRec& proj, bool addBlank) {
    TraceScope trace(5, "Lib:Function ProjType");
    std::string word = proj.PType == Projects::kMaster ? "Master" : proj.PType == Projects::kJob ? "Job" : "";
    // For a project that is neither master nor job the word is empty, so addBlank then yields a
    // single blank.
    return addBlank ? word + " " : word;
}

void AlternateProcNbrs(const std::string& sSection, std::string& sAlt1, std::string& sAlt2, std::string& sLabel) {
    TraceScope trace(5, "Lib:Sub AlternateProcNbrs");
    // The outputs are cleared first, so an unlisted number leaves them empty. Because of this,
    // sSection must not be the same string as one of them.
    sAlt1.clear();
    sAlt2.clear();
    sLabel.clear();
    for (const ProcedureNumbers& row : kProcedureNumbers) {
        if (sSection != row.number) continue;
        sAlt1 = row.alt1;
        sAlt2 = row.alt2;
        sLabel = row.label;
        return;
    }
}

bool MatchesJobSubmittalType(const std::string& jobName, std::int32_t PType, std::int32_t SubType,
                             const std::string& secName, const std::string& secPath, const std::string& operation,
                             std::int16_t& okAllState) {
    TraceScope trace(3, "Lib:Function MatchesJobSubmittalType");
    // Only jobs are held to a submittal type; other projects match without the section file being
    // examined.
    if (PType != Projects::kJob) return true;
    const std::int32_t formatting = Q::SecNewSubmittal_ZZ(secPath) == 1 ? 1 : 0;
    if (formatting == SubType) return true;
    const std::string text = "Section " + secName + " will not be " + operation + " because it contains " +
                             (formatting == 1 ? "new" : "old") +
                             " submittal formatting, which conflicts with the submittal type of Job " + jobName + ".";
    TraceMsg(3, text, DATA);
    // The state carries the user's answer from one section to the next. Above 1 no further box
    // appears, but the section is still refused.
    if (okAllState <= 1) okAllState = SectionServices().OkAll(text, okAllState);
    return false;
}

std::int16_t CheckMasterFormat(const ProjRec& proj, const std::string& secName) {
    TraceScope trace(3, "Lib:Function CheckMasterFormat");
    const std::int32_t kind = SectionKind(secName);
    const bool project2010 = (proj.ViewPrefs & kMasterFormat2010) != 0;
    std::string question;
    if (!project2010 && kind > 2)
        question = secName + " is a MasterFormat " + "2010" + " Section, but " + ProjType(proj, true) + proj.Name +
                   " uses MasterFormat 1995.  Are you sure you want to continue?";
    else if (project2010 && kind <= 2)
        question = secName + " is a MasterFormat 1995 Section, but " + ProjType(proj, true) + proj.Name +
                   " uses MasterFormat " + "2010" + ".  Are you sure you want to continue?";
    // 1 means no conflict and no question asked. It differs from the Windows values for Yes (6),
    // No (7) and Cancel (2), so callers can tell it from an answer.
    if (question.empty()) return 1;
    return static_cast<std::int16_t>(
        ui::ShowMessage(question, "Conflicting MasterFormat", win::MB_YESNOCANCEL | win::MB_ICONQUESTION));
}

std::string GetSecTitle(const std::string& file, const std::string& sectionsDir, const std::string& printDir) {
    TraceScope trace(3, "Lib:Function GetSecTitle");
    std::string title;
    try {
        std::optional<std::string> source = file;
        if (!sectionsDir.empty()) {
            const std::string name = win::FoldCase(Print::FileNameFromPath(file, 0, 1));
            // Either source names a file to read, or title may already be filled by the register
            // case; both ways meet at the return below.
            source = TitleSource(file, name, sectionsDir, printDir, title);
        }
        if (source) {
            TraceMsg(3, "Title file = " + *source, DATA);
            // Revisions go before the tags are stripped, which would leave deleted text.
            title = TrimBlanks(SectionServices().GetContentInTag("STL", *source, true, true).value_or(""));
        }
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        return {};
    }
    if (title.empty()) return {};
    // Asterisks mark a title found through the folders; a file read directly gives the bare title
    // that the outline rows use.
    return sectionsDir.empty() ? title : "*" + title + "*";
}

std::int16_t GetDivNumber(std::string sSection) {
    TraceScope trace(5, "Lib:Function GetDivNumber");
    sSection = TrimBlanks(sSection);
    // Guarantees two characters at index 3 for the test below.
    if (sSection.size() < 5) return kNoDivision;
    const std::string head = sSection.substr(0, 2);
    // The third character is skipped, so both forms pass: "01300" is tested as "01" and "00", "01
    // 33 00" as "01" and "33", and both give 1.
    if (IsNumber(head, 0) && IsNumber(sSection.substr(3, 2), 0)) {
        const long value = std::strtol(head.c_str(), nullptr, 10);
        return value < 0 || value > 49 ? kNoDivision : static_cast<std::int16_t>(value);
    }
    // A letter followed by digits: "A1020" gives 50, "G" gives 56 and "Z" gives 57, the range that
    // GetDivNumStr writes as "UF".
    if (!IsNumber(sSection.substr(1), 0)) return kNoDivision;
    const char letter = win::FoldChar(sSection[0]);
    if (letter >= 'A' && letter <= 'G') return static_cast<std::int16_t>(50 + (letter - 'A'));
    return letter == 'Z' ? 57 : kNoDivision;
}

std::string GetDivNumStr(std::int16_t iDiv) {
    TraceScope trace(5, "Lib:Function GetDivNumStr");
    if (iDiv >= 0 && iDiv <= 49) return {char('0' + iDiv / 10), char('0' + iDiv % 10)};
    if (iDiv >= 50 && iDiv <= 57) return "UF";
    // Two blanks keep the width, so the title in a division line stays in its column.
    return "  ";
}

std::string GetDivTitle(std::int16_t iDiv, std::int32_t lOpt) {
    TraceScope trace(5, "Lib:Function GetDivTitle");
    constexpr std::int32_t kSize = 300;
    // The library writes into this buffer, so it must have its full size before the call; the
    // unused blanks are trimmed off at the end.
    std::string buffer(kSize, ' ');
    try {
        if (Q::GetDivision_ZZ(iDiv, buffer, kSize, lOpt, 0) == 0) return {};
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        return {};
    }
    return Print::MyTrim(std::move(buffer));
}

std::string cvtSecMF04(std::string sTyped, std::int16_t iLevels, std::int16_t startKind, std::string sStart) {
    TraceScope trace(5, "Lib:Function cvtSecMF04");
    const std::int16_t digits = DigitCount(iLevels);
    RemoveAllNonSec(sTyped);
    // Drops the closing letter of a 1995 number, which has no place in the digit pairs: "01300A"
    // becomes "01300" and, at three levels, "01 30 0_".
    if (!sTyped.empty() && !IsDigit(sTyped.back())) sTyped.pop_back();
    if (startKind == 3 && !sStart.empty()) {
        RemoveAllNonSec(sStart);
        // When the typed digits are the beginning of the starting number, the starting one comes
        // back, so digits lost at a lower level return: "01 33 00" with start "01 33 00.10" gives
        // "01 33 00.10" at four levels. An empty box also counts as a beginning.
        if (StartsWith(sStart, sTyped)) sTyped = sStart;
    }
    // Underscores fill up to the digits that MaskedDigits cuts out; a longer text is left as it
    // is, since only the leading part is used.
    if (sTyped.size() < static_cast<std::size_t>(digits)) sTyped.resize(digits, '_');
    return MaskedDigits(sTyped, iLevels);
}

std::string cvtSecMF95(std::string sTyped, std::int16_t startKind, const std::string& sStart) {
    TraceScope trace(5, "Lib:Function cvtSecMF95");
    RemoveAllNonSec(sTyped);
    if (sTyped.size() > 6) sTyped.resize(6);
    if (sTyped.size() == 6) {
        const char last = win::FoldChar(sTyped[5]);
        // A sixth character stays only if it is a letter: "01300A" is kept, while "01 33 00",
        // stripped to "013300", becomes "01330".
        if (last < 'A' || last > 'Z') sTyped.pop_back();
    }
    // The starting number is returned as given, so "013" with start "01300A" gives "01300A".
    if (startKind == 1 && StartsWith(sStart, sTyped)) return sStart;
    return sTyped;
}

std::optional<SectionMask> MaskOfLevel(int listIndex) {
    // A list without a selection, index -1, gives nothing, and MF2004LevelProc then empties the
    // box.
    if (listIndex < 0 || listIndex >= static_cast<int>(kMasks.size())) return std::nullopt;
    return kMasks[static_cast<std::size_t>(listIndex)];
}

void MF2004LevelProc(const SectionLevelBox& cboLevel, SectionNumberBox& txtBox, std::int16_t startKind,
                     const std::string& sStart) {
    TraceScope trace(3, "Lib:Sub MF2004LevelProc");
    try {
        const std::optional<SectionMask> level = MaskOfLevel(cboLevel.ListIndex());
        if (level) {
            // Worked out before the mask changes, because FitToMask may clear the box's text while
            // setting the new mask.
            const std::string number = cvtSecMF04(txtBox.Text(), level->levels, startKind, sStart);
            FitToMask(txtBox, [&] { txtBox.SetMask(level->mask); });
            txtBox.SetMaxLength(level->maxLength);
            // Mask and length come first so that the number is checked against the new level, not
            // the old one.
            FitToMask(txtBox, [&] { txtBox.SetText(number); });
        } else {
            FitToMask(txtBox, [&] { txtBox.SetText(""); });
        }
        txtBox.SelectAll();
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        // Errors end here in the trace; the caller gets no sign of them.
        TraceMsg(3, "MF2004LevelProc: " + error.Description(), DATA);
    }
}

std::int16_t StripLeadingTrailingMask(std::string& text) {
    TraceScope trace(5, "Lib:Function StripLeadingTrailingMask");
    const std::size_t last = text.find_last_not_of(kMaskChars);
    // Text made up only of mask characters is emptied here, and the next line then has nothing to
    // erase. "__01 33 0_" ends as "01 33 0", and the return value is 7.
    text.erase(last == std::string::npos ? 0 : last + 1);
    text.erase(0, text.find_first_not_of(kMaskChars));
    return static_cast<std::int16_t>(text.size());
}

std::int16_t RemoveAllNonSec(std::string& text) {
    TraceScope trace(5, "Lib:Function RemoveAllNonSec");
    StripLeadingTrailingMask(text);
    // Letters and other characters stay, which is why the conversions check the last character
    // themselves. "01 33 00.10" becomes "01330010".
    std::erase_if(text, [](char c) { return kMaskChars.find(c) != std::string_view::npos; });
    return static_cast<std::int16_t>(text.size());
}

bool ValidProjName(const std::string& name) {
    TraceScope trace(5, "Lib:Function ValidProjName");
    if (name.empty() || name.size() > 16) return false;
    for (char c : name)
        if (ValidProjNameCharacter(static_cast<unsigned char>(c)) == 0) return false;
    const std::string upper = win::FoldCase(name);
    for (const char* reserved : kReservedProjNames)
        if (upper == reserved) return false;
    return true;
}

// Filters a typed key: the result is the character to use, or 0 to refuse it. Backspace (8) and
// Enter (13) pass unchanged, and lower case is raised, so "b" (98) comes back as "B" (66).
std::int16_t ValidProjNameCharacter(std::int16_t keyAscii) {
    TraceScope trace(5, "Lib:Function ValidProjNameCharacter");
    if (keyAscii == 8 || keyAscii == 13) return keyAscii;
    if ((keyAscii >= '0' && keyAscii <= '9') || (keyAscii >= 'A' && keyAscii <= 'Z')) return keyAscii;
    if (keyAscii >= 'a' && keyAscii <= 'z') return static_cast<std::int16_t>(keyAscii - 'a' + 'A');
    return 0;
}

bool ValidQMFileName(const std::string& name) {
    TraceScope trace(5, "Lib:Function ValidQMFileName");
    if (name.empty() || name.size() > 8) return false;
    for (char c : name)
        if (!ValidQMFileNameChar(c, false)) return false;
    return true;
}

bool ValidQMFileNameChar(char c, bool showMessage) {
    TraceScope trace(5, "Lib:Function ValidQMFileNameChar");
    const std::string illegal = IllegalNameChars();
    if (illegal.find(c) == std::string::npos) return true;
    if (showMessage)
        ui::ShowMessage("A Quillmark filename cannot contain spaces or\r\nany of the following characters:" + illegal,
                        Startup::AppTitle(), win::MB_OK);
    return false;
}

std::string GetValidQMFileName() {
    TraceScope trace(3, "Lib:Function GetValidQMFileName");
    const std::string prompt =
        "Please enter a Name for this QM Document.\r\n\r\nThe name must not be more than 8 characters "
        "long,\r\nmust not be a valid Section Number, \r\nand must not contain spaces or the following "
        "characters:\r\n" +
        IllegalNameChars();
    for (;;) {
        const std::string answer = ui::InputBox(prompt, Startup::AppTitle(), "");
        // An empty answer ends the loop at once, while one of blanks alone is trimmed, fails the
        // name check and leads to the retry box. An empty result tells the caller that no name was
        // chosen.
        if (answer.empty()) return {};
        const std::string name = TrimBlanks(answer);
        // A valid section number is refused as well, so that a document cannot be mistaken for a
        // section.
        if (ValidQMFileName(name) && SectionKind(name) == 0) return name;
        const int choice = ui::ShowMessage(
            answer + " is not a valid name.\r\n\r\nClick OK to enter a new name or click Cancel to skip.",
            Startup::AppTitle(), win::MB_OKCANCEL | win::MB_ICONINFORMATION);
        if (choice == win::IDCANCEL) return {};
    }
}

}  // namespace Lib
