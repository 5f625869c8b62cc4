#pragma once
// The search dialogs as headless code sees them: Find (25206), Replace (25208) and the
// confirmation of one replacement (25207), with their settings in section "FIND" of
// "quillsgml.ini". Each is shown through ui::ShowModal; the Qt layer installs a maker
// whose dialogs derive from these classes, so the shown dialog is itself the form.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui.h"
#include "platform/win_types.h"

namespace editor::view {

constexpr std::size_t kSearchTextMax = 300;
constexpr std::size_t kHistoryMax = 10;
// The last search kinds (FOUNDLAST).
enum SearchKind { kSearchNone = 0, kSearchFind = 1, kSearchReplace = 2, kSearchTags = 3, kSearchBrackets = 4 };

// The options and histories of section "FIND".
struct FindSettings {
    int wholeWord = 0;
    int ignoreCase = 1;
    int entireFile = 1;
    int confirmChanges = 1;
    std::vector<std::string> find;  // FIND0 onward, most recent first
    std::vector<std::string> replace;

    static FindSettings Load();
    // The options alone, as the Find dialog writes them.
    void SaveOptions() const;
    static void SaveHistory(const char* prefix, const std::vector<std::string>& list);
    static void SaveFoundLast(int kind);
};

// Puts the text at the head of a history list: an entry equal to it moves up, else every
// entry moves down and the eleventh is dropped.
void PushHistory(std::vector<std::string>& list, const std::string& text);

// Whether the text holds a punctuation character, which rules out a whole-word search.
bool HasPunctuation(std::string_view text);

class CFind : public ui::ModalForm {
public:
    static constexpr int kCombo = 70;
    static constexpr int kWholeWord = 1410;
    static constexpr int kIgnoreCase = 1415;
    static constexpr int kFromCursor = 1425;
    static constexpr int kEntireFile = 1430;

    // `proposed`: the plain text of the selection shown, empty for none.
    explicit CFind(std::string proposed);
    std::string FormName() const override { return "CFind"; }
    std::string FormTitle() const override { return "Find"; }
    int RunModal() override { return win::IDCANCEL; }

    // The combo's items: the proposed text first, then the history.
    std::vector<std::string> Items() const;
    // The combo's text changed (typed or chosen): Whole Word follows the punctuation rule.
    void OnTextChanged(std::string_view text);
    // OK: the options and the search history are written.
    virtual void OnOK();

    std::string text;
    bool wholeWord = false;
    bool wholeWordEnabled = true;
    bool ignoreCase = true;
    bool entireFile = true;

protected:
    std::string proposed_;
    FindSettings settings_;
};

class CReplace : public CFind {
public:
    static constexpr int kReplacement = 71;
    static constexpr int kConfirm = 1420;
    static constexpr int kRedlineNote = 67;
    static constexpr int kChangeAll = 1435;

    CReplace(std::string proposed, bool revisionsShown);
    std::string FormName() const override { return "CReplace"; }
    std::string FormTitle() const override { return "Replace"; }

    std::vector<std::string> ReplacementItems() const { return settings_.replace; }
    // "Note: Redlined text will not be replaced." shows with Revisions on.
    bool RedlineNoteShown() const { return revisionsShown_; }
    // OK and Change All; both write the settings and the histories.
    void OnOK() override;
    void OnChangeAll();

    std::string replacement;
    bool confirm = true;
    bool changeAll = false;

private:
    bool revisionsShown_;
};

// "Replace this occurrence?": Yes 6, No 7, Cancel 2 (closing counts as Cancel); placed
// beside the hit, in the client coordinates of the main window.
class CReplaceMes : public ui::ModalForm {
public:
    CReplaceMes(const win::RECT& hit, const win::RECT& client) : hit_(hit), client_(client) {}
    std::string FormName() const override { return "CReplaceMes"; }
    std::string FormTitle() const override { return "Replace"; }
    int RunModal() override { return win::IDCANCEL; }
    // Where the dialog goes when it opens at `own`.
    win::RECT Place(const win::RECT& own) const;
    const win::RECT& Hit() const { return hit_; }

private:
    win::RECT hit_;
    win::RECT client_;
};

// The dialog whose rectangle overlaps the hit's top or bottom edge moves beside it:
// centred on the hit's right end, 10 units above a hit in the lower half of the client
// area, else 10 below, and kept 10 units inside the client area. Otherwise it stays.
win::RECT PlaceBesideHit(const win::RECT& own, const win::RECT& hit, const win::RECT& client);

// The Qt layer's dialogs; by default the headless classes above.
struct SearchDialogMakers {
    std::function<std::unique_ptr<CFind>(std::string proposed)> find;
    std::function<std::unique_ptr<CReplace>(std::string proposed, bool revisionsShown)> replace;
    std::function<std::unique_ptr<CReplaceMes>(const win::RECT& hit, const win::RECT& client)> confirm;
};
void SetSearchDialogMakers(SearchDialogMakers makers);
const SearchDialogMakers& CurrentSearchDialogMakers();

}  // namespace editor::view
