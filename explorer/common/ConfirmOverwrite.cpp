/*
 * Asks whether an incoming section or document may replace an existing one, unless an earlier
 * answer already settles it for the whole run. Confirmed gathers its arguments into a Question,
 * TextsFor turns that and the current project into the dialog's labels, and the modal form hands
 * the answer back. The current project must therefore be set before the call.
 */
#include "explorer/common/ConfirmOverwrite.h"

#include <optional>

#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Screen.h"
#include "explorer/base/TraceScope.h"
#include "explorer/projects/ProjRec.h"
#include "platform/vb_datetime.h"

namespace ConfirmOverwrite {

namespace {

constexpr std::size_t kTitleShown = 70;

// The file's time of last change in the general date format; the date alone at midnight.
std::string GeneralDateOfFile(const std::string& path) {
    win::SYSTEMTIME t{};
    if (!vb::FileDateTime(path, t)) return {};
    const bool midnight = t.wHour == 0 && t.wMinute == 0 && t.wSecond == 0;
    // A file changed at 00:00:00 shows the date alone; at 00:00:01 it shows date and time.
    return vb::ShortDateText(t) + (midnight ? "" : " " + vb::LongTimeText(t));
}

std::string DateLine(const std::string& path) {
    // An empty path, a missing file and a failed date query all end in an empty date and so in
    // "Unknown".
    const std::string date = !path.empty() && Lib::ExistsFile(path) ? GeneralDateOfFile(path) : "";
    return date.empty() ? "Date:    Unknown" : "Date:      " + date;
}

std::string TitleLine(const std::string& title) { return "Title:      \"" + title.substr(0, kTitleShown) + "\""; }

// The form's load sets the normal pointer; its unload puts the kept one back.
class PointerKept {
public:
    PointerKept() : kept_(Screen::MousePointer()) { Screen::SetMousePointer(Screen::vbDefault); }
    ~PointerKept() { Screen::SetMousePointer(kept_); }
    PointerKept(const PointerKept&) = delete;
    PointerKept& operator=(const PointerKept&) = delete;

private:
    int kept_;
};

struct Question {
    std::string sNewSource, sNewTitle;
    std::string sOldSource, sOldSection, sOldTitle;
    std::string newPath, oldPath;
    std::string ftype;
};

// The labels for the question about the current project.
CommonForms::ConfirmOverwriteTexts TextsFor(const Question& q, bool noAll) {
    const ProjRec& proj = Projects::CurProj();
    CommonForms::ConfirmOverwriteTexts t;
    t.header = std::string(proj.PType != 0 ? "Job " : "Master ") + proj.Name + " already contains a " + q.ftype + " " +
               q.sOldSection;
    t.question = "Would you like to replace the existing " + q.ftype + " " + q.sOldSection;
    t.oldSource = "Source:  " + q.sOldSource;
    t.oldTitle = TitleLine(q.sOldTitle);
    t.oldDate = DateLine(q.oldPath);
    t.newSource = "Source:  " + q.sNewSource;
    t.newTitle = TitleLine(q.sNewTitle);
    t.newDate = DateLine(q.newPath);
    t.allowAll = !noAll;
    return t;
}

}  // namespace

std::int16_t Confirmed(const std::string& sNewSource, const std::string& /*sNewSection*/, const std::string& sNewTitle,
                       const std::string& sOldSource, const std::string& sOldSection, const std::string& sOldTitle,
                       const std::string& newPath, const std::string& oldPath, const std::string& ftype,
                       std::int16_t lastAns, std::int16_t noAll) {
    // Declared before the trace so that the form is unloaded after the END line.
    std::unique_ptr<CommonForms::ConfirmOverwriteForm> form;
    // Being optional, the pointer is touched only when the dialog is really shown. On return the
    // trace ends first, then the old pointer comes back, and the form goes last.
    std::optional<PointerKept> pointer;
    DebugTrace::TraceScope trace(3, "dlgConfirmOverwrite:Function Confirmed");
    if (lastAns == kYesToAll || lastAns == kNoToAll) return lastAns;
    pointer.emplace();
    form = CommonForms::NewConfirmOverwrite();
    form->Fill(
        TextsFor({sNewSource, sNewTitle, sOldSource, sOldSection, sOldTitle, newPath, oldPath, ftype}, noAll != 0));
    // The answer is preset, so a dialog closed without a choice counts as No and nothing is
    // replaced.
    form->answer = kNo;
    ui::ShowModal(*form);
    return form->answer;
}

}  // namespace ConfirmOverwrite
