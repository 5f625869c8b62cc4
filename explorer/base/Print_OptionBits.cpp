/*
 * Keeps the bits of an option word and the check boxes that show them in step. The box functions
 * hold an IgnoreClicks for their whole body, because changing a box raises its Click handler,
 * which could otherwise alter the word a second time. Some only read the word and set the box from
 * it, others write both. CheckPrintOptions works without boxes and goes from a file name to bits.
 */
#include "explorer/base/Print_OptionBits.h"

#include <array>
#include <cctype>

#include "explorer/base/ModuleState.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"

namespace Print {

namespace {

constexpr std::int16_t kLevel = 3;

// The caller must keep the result in a named variable, since an unnamed one would end the scope at
// once.
DebugTrace::TraceScope Sub(const char* name) {
    return DebugTrace::TraceScope(kLevel, std::string("Print:Sub ") + name);
}

void TraceBox(const OptionControl& optCtl, const std::string& what) {
    DebugTrace::TraceMsg(kLevel, "optCtl.Name = [" + optCtl.Name() + "] is being " + what, DebugTrace::DATA);
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

struct FixedFile {
    const char* name;
    std::int32_t bit;
};
// Names are compared whole and in upper case. Several may share a bit: three of them set 0x200.
const std::array<FixedFile, 16> kFixedFiles = {{
    {"ADDRVER.RPT", 0x20000},
    {"BRKTVER.RPT", 0x400},
    {"DUPEREF.RPT", 0x200},
    {"REFVER.RPT", 0x200},
    {"TTLDIFFS.RPT", 0x200},
    {"REFKYLST.RPT", 0x2000},
    {"SECTVER.RPT", 0x800},
    {"SUBMVER.RPT", 0x100},
    {"SUBMLIST.RPT", 0x8000},
    {"SUBMRPRT.RPT", 0x10000},
    {"SUBMREGS.RPT", 0x4000},
    {"TSTRQLST.RPT", 0x1000},
    {"SHELF.DOC", 0x4000000},
    {"SCOPE.DOC", 0x8000000},
    {"PROJECT.TOC", 0x8},
    {"PROJSCP.TOC", 0x40000},
}};
constexpr std::int32_t kReportsBit = 0x2;
constexpr std::int32_t kSectionTocBit = 0x10;
constexpr std::int32_t kSectionScopeBit = 0x80000;

}  // namespace

ClickGuard& SharedClicks() {
    static ModuleState<ClickGuard> guard;
    return *guard;
}

// With several bits in the mask, each is flipped on its own: 0x5 toggled by 0x6 gives 0x3.
void ToggleOption(std::int32_t& word, std::int32_t mask) {
    auto scope = Sub("ToggleOption");
    word ^= mask;
}

void ClearOption(std::int32_t& word, std::int32_t mask) {
    auto scope = Sub("ClearOption");
    word &= ~mask;
}

void SetOption(std::int32_t& word, std::int32_t mask) {
    auto scope = Sub("SetOption");
    word |= mask;
}

// One common bit is enough: 0x4 against the mask 0x6 is true. IsBitClear therefore needs the whole
// mask to be clear.
bool IsBitSet(std::int32_t value, std::int32_t mask) {
    DebugTrace::TraceScope scope(kLevel, "Print:Function IsBitSet");
    return (value & mask) != 0;
}

bool IsBitClear(std::int32_t value, std::int32_t mask) {
    DebugTrace::TraceScope scope(kLevel, "Print:Function IsBitClear");
    return !IsBitSet(value, mask);
}

// The word comes by value and stays as it is; the box is enabled and takes its mark from it.
void ActivateOption(OptionControl& optCtl, std::int32_t word, std::int32_t mask) {
    auto scope = Sub("ActivateOption");
    IgnoreClicks ignore(optCtl.Clicks());
    optCtl.SetEnabled(true);
    const bool checked = (word & mask) != 0;
    optCtl.SetChecked(checked);
    TraceBox(optCtl, checked ? "CHECKED" : "UNCHECKED");
}

// The bit is lost as well as the mark, so a later ActivateOption with the same word shows the box
// unchecked.
void DisableOption(OptionControl& optCtl, std::int32_t& word, std::int32_t mask) {
    auto scope = Sub("DisableOption");
    IgnoreClicks ignore(optCtl.Clicks());
    word &= ~mask;
    optCtl.SetChecked(false);
    optCtl.SetEnabled(false);
    TraceBox(optCtl, "UNCHECKED and then disabled");
}

void CheckOption(OptionControl& optCtl, std::int32_t& word, std::int32_t mask) {
    auto scope = Sub("CheckOption");
    IgnoreClicks ignore(optCtl.Clicks());
    optCtl.SetChecked(true);
    word |= mask;
}

void UnCheckOption(OptionControl& optCtl, std::int32_t& word, std::int32_t mask) {
    auto scope = Sub("UnCheckOption");
    IgnoreClicks ignore(optCtl.Clicks());
    word &= ~mask;
    optCtl.SetChecked(false);
}

// Sets only the mark, leaving the word and the enabled state alone. With invert, the box is
// checked when at least one bit of the mask is clear: word 0x4 and mask 0x4 give unchecked, mask
// 0x6 gives checked.
void CheckIfOption(OptionControl& optCtl, std::int32_t word, std::int32_t mask, bool invert) {
    auto scope = Sub("CheckIfOption");
    IgnoreClicks ignore(optCtl.Clicks());
    optCtl.SetChecked(((invert ? ~word : word) & mask) != 0);
}

void CheckAndDisableOption(OptionControl& optCtl, std::int32_t& word, std::int32_t mask) {
    auto scope = Sub("CheckAndDisableOption");
    IgnoreClicks ignore(optCtl.Clicks());
    optCtl.SetChecked(true);
    // A mask of zero or below changes the box but not the word.
    if (mask > 0) word |= mask;
    optCtl.SetEnabled(false);
}

// From an option of 0, "ttldiffs.rpt" sets 0x200 and then 0x2, giving 0x202 and true. When the
// file's bit was already there, the table step changes nothing and 0x2 is not added.
bool CheckPrintOptions(const std::string& fileName, std::int32_t& option, std::string& sectionName) {
    DebugTrace::TraceScope scope(kLevel, "Print:Function CheckPrintOptions");
    const std::int32_t onEntry = option;
    const std::string name = Upper(fileName);
    for (const FixedFile& file : kFixedFiles) {
        if (name == file.name) {
            option |= file.bit;
            break;
        }
    }
    // This must come before the section bits are set, or a section's ".TOC" or ".SCP" file would
    // bring in 0x2 too.
    if (option != onEntry) option |= kReportsBit;
    const std::string section = QMSecFromPath(name);
    if (ExternalPrograms_Quillmark::IsValidSectionName_ZZ(section) != 0) {
        if (EndsWith(name, ".TOC")) option |= kSectionTocBit;
        if (EndsWith(name, ".SCP")) option |= kSectionScopeBit;
        // The name is passed back for other extensions as well, even when no bit changes and the
        // result is false. "Ignore" must match in exact case.
        if (sectionName != "Ignore") sectionName = Upper(section);
    }
    return option != onEntry;
}

}  // namespace Print
