#pragma once
// The rules for the names of things: section numbers of both MasterFormat editions and
// their conversion while typed in a masked box, divisions, the procedure sections that
// have three numbers, file titles, the prompts that guard a copy of a section into a
// project, the kind word of a project, and the naming rules for projects and documents.
#include <cstdint>
#include <optional>
#include <string>

#include "explorer/projects/ProjRec.h"

namespace Lib {

// Bit of a project's ViewPrefs (and of option words) that selects MasterFormat 2010.
constexpr std::int32_t kMasterFormat2010 = 0x10000000;
// The division of a number that belongs to none.
constexpr std::int16_t kNoDivision = 99;

// "Master" for PType 0, "Job" for 1, else empty; one blank added with addBlank.
std::string ProjType(const ProjRec& proj, bool addBlank);

// The two other numbers and the label of a procedure section known by three numbers;
// three empty texts for any other number (compared exactly).
void AlternateProcNbrs(const std::string& sSection, std::string& sAlt1, std::string& sAlt2, std::string& sLabel);

// True when the section's submittal formatting suits the job (only jobs are checked). A
// conflict is shown with OK / OK to All while okAllState is 1 or less, and okAllState
// takes the answer; after OK to All later conflicts are refused silently.
bool MatchesJobSubmittalType(const std::string& jobName, std::int32_t PType, std::int32_t SubType,
                             const std::string& secName, const std::string& secPath, const std::string& operation,
                             std::int16_t& okAllState);

// 1 when the section's edition suits the project, else the answer (6 yes, 7 no, 2 cancel)
// to the "Conflicting MasterFormat" question.
std::int16_t CheckMasterFormat(const ProjRec& proj, const std::string& secName);

// The title of a file: read from the path itself when sectionsDir is empty, otherwise
// from the file that holds it (section, report, table of contents, document), in
// asterisks; empty when there is none.
std::string GetSecTitle(const std::string& file, const std::string& sectionsDir, const std::string& printDir);

// The division of a section number: 0..49, 50..56 for A..G, 57 for Z, else 99.
std::int16_t GetDivNumber(std::string sSection);
// "00".."49", "UF" for 50..57, two blanks otherwise.
std::string GetDivNumStr(std::int16_t iDiv);
// The division's title from the print-preparation library (bit kMasterFormat2010 of
// lOpt selects the 2010 titles), trimmed; empty when it gives none.
std::string GetDivTitle(std::int16_t iDiv, std::int32_t lOpt);

// The typed number in the MasterFormat 2010 mask of 3, 4 or 5 levels; startKind and
// sStart are the number the dialog began with and its IsValidSectionName kind.
std::string cvtSecMF04(std::string sTyped, std::int16_t iLevels, std::int16_t startKind, std::string sStart);
// The typed number in MasterFormat 1995 form (six characters, a letter only last).
std::string cvtSecMF95(std::string sTyped, std::int16_t startKind, const std::string& sStart);

// The level combo box of a section number dialog: its list index (0, 1, 2 for 3, 4, 5
// levels; -1 for none).
class SectionLevelBox {
public:
    virtual ~SectionLevelBox() = default;
    virtual int ListIndex() const = 0;
};

// A masked edit box for a section number. SetMask and SetText raise vb::Error 380 when
// the text does not fit the mask.
class SectionNumberBox {
public:
    virtual ~SectionNumberBox() = default;
    virtual std::string Mask() const = 0;
    virtual void SetMask(const std::string& mask) = 0;
    virtual void SetMaxLength(int length) = 0;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SelectAll() = 0;
};

// The mask and maximum length of a level list index; nothing for another index.
struct SectionMask {
    const char* mask;
    int maxLength;
    std::int16_t levels;
};
std::optional<SectionMask> MaskOfLevel(int listIndex);

// Sets the box's mask, maximum length and text (converted) for the chosen level and
// selects its whole text.
void MF2004LevelProc(const SectionLevelBox& cboLevel, SectionNumberBox& txtBox, std::int16_t startKind,
                     const std::string& sStart);

// Removes blanks, "." and "_" from both ends; returns the remaining length.
std::int16_t StripLeadingTrailingMask(std::string& text);
// Removes every blank, "." and "_"; returns the remaining length.
std::int16_t RemoveAllNonSec(std::string& text);

// 1 to 16 letters and digits, none of JOBS, MASTERS, UNKNOWN (in any case).
bool ValidProjName(const std::string& name);
// The key code as a project name takes it: backspace, return, digits and letters (a
// lower-case letter as its upper-case code); 0 for any other.
std::int16_t ValidProjNameCharacter(std::int16_t keyAscii);

// 1 to 8 characters, none of the illegal file-name characters (the blank included).
bool ValidQMFileName(const std::string& name);
// True when the character is not an illegal file-name character; otherwise, with
// showMessage, tells the user which characters are refused.
bool ValidQMFileNameChar(char c, bool showMessage);
// Asks until the user types a valid document name that is no section number; empty when
// the user gives up.
std::string GetValidQMFileName();

// Services of other subsystems that these rules call; tests may put their own in, and
// those a later subsystem builds start with the least the rules need.
struct SectionNumberServices {
    // Tools.OkAll: shows the message with OK and OK to All; 1 OK, 2 OK to All.
    std::int16_t (*OkAll)(const std::string& message, std::int16_t current);
    // FileIO.GetContentInTag: the element's text (revision marks executed with revisions,
    // inner tags removed with strip), or nothing.
    std::optional<std::string> (*GetContentInTag)(const std::string& tag, const std::string& path, bool revisions,
                                                  bool strip);
};
SectionNumberServices& SectionServices();

}  // namespace Lib
