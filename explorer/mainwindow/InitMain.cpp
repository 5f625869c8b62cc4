#include "explorer/mainwindow/InitMain.h"
#include "explorer/mainwindow/IconColors.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <variant>
#include <vector>

#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/PrinterInfo.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "platform/cp1252.h"
#include "platform/vb_error.h"

namespace MainWindow {

namespace {

using DebugTrace::TraceScope;
using S = MainWindowSettings;

constexpr std::int32_t kOverflow = 6;
constexpr std::int32_t kTypeMismatch = 13;

// Where a value lives: the settings store, or section QMEditor of the main settings file
// (the second switch read only while the first is on, else held off).
enum class Source { Store, Ini, IniWhileXml };
// Which reset bit returns the value to its default.
enum class Group { Options, Colors };
// What a value does to the window once it is set.
enum class Effect { None, DragBlocking, Left, Top, Width, Height, State, Splitter, JobColor, MasterColor, DisMstColor };

using Target = std::variant<bool S::*, double S::*, std::int16_t S::*, std::int16_t IconColors::*>;

struct SettingRow {
    Source source;
    Tools::SettingDescriptor setting;
    Target target;
    Group group;
    Effect effect = Effect::None;
};

// The options, switches and window rows in the order InitMain reads them; the colours follow.
const std::array<SettingRow, 18> kOptionRows{{
    {Source::Ini, WorkDirSettings::kUseXmlFormat, &S::bUseXMLFormat, Group::Options},
    {Source::IniWhileXml, WorkDirSettings::kConvertHex14ForXml, &S::bConvertHex14ForXML, Group::Options},
    {Source::Store, Persisted::kReOpenLast, &S::bReOpenLast, Group::Options},
    {Source::Store, Persisted::kPostFiles, &S::bPostFiles, Group::Options},
    {Source::Store, Persisted::kAllowDrag, &S::bAllowDrag, Group::Options},
    {Source::Store, Persisted::kKeep16Current, &S::bKeep16Current, Group::Options},
    {Source::Store, Persisted::kForceSource, &S::bForceSource, Group::Options},
    {Source::Store, Persisted::kEnableSaveAll, &S::bEnableSaveAll, Group::Options},
    {Source::Store, Persisted::kEnableConvertToAutomaticNumbering, &S::bEnableConvertToAutomaticNumbering,
     Group::Options},
    {Source::Store, Persisted::kConfirmFileOps, &S::bConfirmFileOps, Group::Options},
    {Source::Store, Persisted::kTailorAddedSecs, &S::bTailorAddedSecs, Group::Options},
    // The drag blocking follows "Allow Drag" once the last option is read.
    {Source::Store, Persisted::kNoSpecsForUnusedDivs, &S::bNoSpecsForUnusedDivs, Group::Options, Effect::DragBlocking},
    {Source::Store, Persisted::kMainLeft, &S::MainLeft, Group::Options, Effect::Left},
    {Source::Store, Persisted::kMainTop, &S::MainTop, Group::Options, Effect::Top},
    {Source::Store, Persisted::kMainWidth, &S::MainWidth, Group::Options, Effect::Width},
    {Source::Store, Persisted::kMainHeight, &S::MainHeight, Group::Options, Effect::Height},
    {Source::Store, Persisted::kMainState, &S::MainState, Group::Options, Effect::State},
    {Source::Store, Persisted::kSplitter, &S::Splitter, Group::Options, Effect::Splitter},
}};

// The job and master colours give their toolbar buttons a picture once read.
Effect ColorEffect(std::int16_t IconColors::*member) {
    if (member == &IconColors::JobFolders) return Effect::JobColor;
    if (member == &IconColors::MasterFolders) return Effect::MasterColor;
    if (member == &IconColors::DisconnectedMasters) return Effect::DisMstColor;
    return Effect::None;
}

// The whole group in the order InitMain reads it.
const std::vector<SettingRow> kSettings = [] {
    std::vector<SettingRow> rows(kOptionRows.begin(), kOptionRows.end());
    for (const Persisted::IconColorSetting& color : Persisted::kIconColorSettings)
        rows.push_back({Source::Store, color.setting, color.member, Group::Colors, ColorEffect(color.member)});
    return rows;
}();

// VB's conversion of a text to a number: decimal digits with an optional sign, point and
// exponent, blanks around; anything else is a type mismatch.
double VbNumber(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    if (first == std::string::npos) throw vb::Error(kTypeMismatch);
    const std::string body = text.substr(first, last - first + 1);
    const char head = body[0];
    const bool numeric = (head >= '0' && head <= '9') || head == '-' || head == '+' || head == '.';
    if (!numeric || body.find_first_of("xXnN") != std::string::npos) throw vb::Error(kTypeMismatch);
    char* end = nullptr;
    const double value = std::strtod(body.c_str(), &end);
    if (end != body.c_str() + body.size()) throw vb::Error(kTypeMismatch);
    return value;
}

// CBool of a text: "True" or "False" in any letter case, else a number, true when not 0.
bool VbBoolean(const std::string& text) {
    const std::string folded = win::FoldCase(text);
    if (folded == "TRUE") return true;
    if (folded == "FALSE") return false;
    return VbNumber(text) != 0;
}

// CSng of a text, kept as the single-precision value.
double VbSingle(const std::string& text) {
    const double value = VbNumber(text);
    if (std::fabs(value) > FLT_MAX) throw vb::Error(kOverflow);
    return static_cast<float>(value);
}

// CInt of a text: rounded half to even; beyond 16 bits an overflow.
std::int16_t VbInteger(const std::string& text) {
    const double value = std::nearbyint(VbNumber(text));
    if (value < INT16_MIN || value > INT16_MAX) throw vb::Error(kOverflow);
    return static_cast<std::int16_t>(value);
}

// Stores the text into the row's value, converted to its type.
void Assign(S& settings, const SettingRow& row, const std::string& text) {
    std::visit(
        [&](auto member) {
            using Member = decltype(member);
            if constexpr (std::is_same_v<Member, bool S::*>) settings.*member = VbBoolean(text);
            else if constexpr (std::is_same_v<Member, double S::*>) settings.*member = VbSingle(text);
            else if constexpr (std::is_same_v<Member, std::int16_t S::*>) settings.*member = VbInteger(text);
            else settings.colors.*member = VbInteger(text);
        },
        row.target);
}

void ApplyEffect(S& settings, MainWindowView& view, Effect effect) {
    switch (effect) {
        case Effect::None:
            break;
        case Effect::DragBlocking:
            view.SetDragBlocked(!settings.bAllowDrag);
            break;
        case Effect::Left:
            view.SetLeft(settings.MainLeft);
            break;
        case Effect::Top:
            view.SetTop(settings.MainTop);
            break;
        case Effect::Width:
            view.SetWidth(settings.MainWidth);
            break;
        case Effect::Height:
            view.SetHeight(settings.MainHeight);
            break;
        case Effect::State:
            view.SetWindowState(settings.MainState);
            break;
        case Effect::Splitter:
            view.SetSplitterLeft(settings.Splitter);
            break;
        case Effect::JobColor:
            SetJobColor(settings.colors, view, settings.colors.JobFolders);
            break;
        case Effect::MasterColor:
            SetMasterColor(settings.colors, view, settings.colors.MasterFolders);
            break;
        case Effect::DisMstColor:
            SetDisMstColor(settings.colors, settings.colors.DisconnectedMasters);
            break;
    }
}

// Whether the store holds the row of that effect.
bool Stored(Effect effect) {
    for (const SettingRow& row : kSettings)
        if (row.effect == effect && row.source == Source::Store) return !Tools::ReadSetting(row.setting, "").empty();
    return false;
}

// The row's stored text: the store's value, or the main settings file's number as text.
std::string StoredText(const S& settings, const SettingRow& row) {
    if (row.source == Source::Store) return Tools::ReadSetting(row.setting);
    if (row.source == Source::IniWhileXml && !settings.bUseXMLFormat) return "0";
    const auto number = ExternalPrograms_Windows::GetPrivateProfileInt_ZZ(
        row.setting.section, row.setting.key, std::atoi(row.setting.defaultValue), MainIni());
    return std::to_string(number);
}

// Reads one row; a value that does not convert keeps the value set so far.
void ReadRow(S& settings, MainWindowView& view, const SettingRow& row) {
    try {
        Assign(settings, row, StoredText(settings, row));
    } catch (const vb::Error& error) {
        if (error.Number() != kTypeMismatch) throw;
        vb::Err().Clear();
        return;
    }
    ApplyEffect(settings, view, row.effect);
}

}  // namespace

std::string MainIni() { return Lib::CreatePathName(Startup::Globals().sIniFolder, "quillsgml.ini"); }

void InitMainDefaults(MainWindowSettings& settings, MainWindowView& view, std::int16_t optSet) {
    TraceScope trace(3, "frmMain:Sub InitMainDefaults");
    for (const SettingRow& row : kSettings) {
        const std::int16_t bit = row.group == Group::Options ? kResetOtherSettings : kResetIconColors;
        if ((optSet & bit) == 0) continue;
        Assign(settings, row, row.setting.defaultValue);
        ApplyEffect(settings, view, row.effect);
    }
    if ((optSet & kResetOtherSettings) != 0)
        Tools::QMSaveSetting(Tools::kAppName, "Settings", "AppPath", Startup::Globals().sProgramFolder);
    settings.bRefreshAfterProps = false;
}

void ReadAllowDrag(MainWindowSettings& settings, MainWindowView& view) {
    for (const SettingRow& row : kSettings)
        if (row.target == Target{&S::bAllowDrag}) ReadRow(settings, view, row);
    ApplyEffect(settings, view, Effect::DragBlocking);
}

void InitMain(MainWindowSettings& settings, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub InitMain");
    try {
        QMHelp::MainWindowStarted(view.WindowHandle());
        settings.bConnectedMastersOnly = true;
        InitMainDefaults(settings, view, kResetAll);
        view.SetFullRowSelect();
        for (const SettingRow& row : kSettings) ReadRow(settings, view, row);
        settings.bSizeStored = Stored(Effect::Width) || Stored(Effect::Height);
        settings.bSplitterStored = Stored(Effect::Splitter);
        view.ShowWindow(!Startup::Globals().bWin32Primitive);
        Print::PrinterInfo& printer = Print::ThePrinterInfo();
        printer.Settings = 0;
        ::PrinterInfo record = Print::ToRecord(printer);
        ExternalPrograms_Quillmark::GetDefaultPrinter_ZZ(view.WindowHandle(), record);
        Print::FromRecord(record, printer);
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while reading main window settings from Registry");
    }
}

}  // namespace MainWindow
