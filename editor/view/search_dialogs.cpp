/*
 * Keeps the settings and histories of the Find and Replace dialogs in a profile section and holds
 * the dialogs' logic apart from any window. A dialog loads the stored settings when it is built,
 * adjusts them as its text changes and writes them back on OK, where Replace saves its own part
 * and then runs Find's. The view gets its dialogs through a replaceable set of makers, which falls
 * back to the plain classes here. The confirmation dialog is moved so that it does not cover the
 * hit it asks about.
 */
#include "editor/view/search_dialogs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "editor/core/editor_app.h"

namespace editor::view {

namespace {

constexpr const char* kSection = "FIND";

std::vector<std::string> LoadHistory(const char* prefix) {
    std::vector<std::string> list;
    // Entries are numbered from 0 without gaps, as in FIND0, FIND1; the first empty value ends the
    // list.
    for (std::size_t i = 0; i < kHistoryMax; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "%s%zu", prefix, i);
        std::string value = CQMEditorApp::GetProfileString(kSection, key, "", kSearchTextMax + 1, kSettingsFile);
        if (value.empty()) break;
        list.push_back(std::move(value));
    }
    return list;
}

void WriteInt(const char* key, int value) {
    CQMEditorApp::WriteProfileString(kSection, key, std::to_string(value).c_str(), kSettingsFile);
}

SearchDialogMakers DefaultMakers() {
    return {
        [](std::string proposed) { return std::make_unique<CFind>(std::move(proposed)); },
        [](std::string proposed, bool revisions) { return std::make_unique<CReplace>(std::move(proposed), revisions); },
        [](const win::RECT& hit, const win::RECT& client) { return std::make_unique<CReplaceMes>(hit, client); }};
}

SearchDialogMakers& Makers() {
    // Built on first use, so it is ready whenever another part installs or asks for makers.
    static SearchDialogMakers makers = DefaultMakers();
    return makers;
}

}  // namespace

FindSettings FindSettings::Load() {
    FindSettings s;
    s.wholeWord = CQMEditorApp::GetProfileInt(kSection, "WHOLEWORD", 0, kSettingsFile);
    // On a first run, with nothing stored, whole word is off and the other three options are on.
    s.ignoreCase = CQMEditorApp::GetProfileInt(kSection, "IGNORECASE", 1, kSettingsFile);
    s.entireFile = CQMEditorApp::GetProfileInt(kSection, "ENTIREFILE", 1, kSettingsFile);
    s.confirmChanges = CQMEditorApp::GetProfileInt(kSection, "CONFIRMCHANGES", 1, kSettingsFile);
    s.find = LoadHistory("FIND");
    s.replace = LoadHistory("REPL");
    return s;
}

// The confirm option is not written here, as only Replace has it; CReplace::OnOK stores it.
void FindSettings::SaveOptions() const {
    WriteInt("ENTIREFILE", entireFile);
    WriteInt("IGNORECASE", ignoreCase);
    WriteInt("WHOLEWORD", wholeWord);
}

void FindSettings::SaveHistory(const char* prefix, const std::vector<std::string>& list) {
    // Keys beyond the list's end keep their old values. PushHistory shortens a list only to the
    // cap, so a list loaded and pushed to covers what was loaded.
    for (std::size_t i = 0; i < list.size() && i < kHistoryMax; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "%s%zu", prefix, i);
        CQMEditorApp::WriteProfileString(kSection, key, list[i].c_str(), kSettingsFile);
    }
}

void FindSettings::SaveFoundLast(int kind) { WriteInt("FOUNDLAST", kind); }

// Moves a repeated text to the front instead of storing it twice: pushing b to a, b, c gives b, a,
// c. The text must not be an element of the list itself, since the erase comes before it is
// copied.
void PushHistory(std::vector<std::string>& list, const std::string& text) {
    const auto same = std::find(list.begin(), list.end(), text);
    if (same != list.end()) list.erase(same);
    list.insert(list.begin(), text.substr(0, kSearchTextMax));
    if (list.size() > kHistoryMax) list.resize(kHistoryMax);
}

bool HasPunctuation(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return std::ispunct(static_cast<unsigned char>(c)) != 0; });
}

CFind::CFind(std::string proposed) : proposed_(std::move(proposed)), settings_(FindSettings::Load()) {
    if (proposed_.size() > kSearchTextMax) proposed_.resize(kSearchTextMax);
    wholeWord = settings_.wholeWord != 0;
    ignoreCase = settings_.ignoreCase != 0;
    entireFile = settings_.entireFile != 0;
    // Kept in a variable because the view passed on the next line points into it. The options are
    // set before that call, which may clear wholeWord.
    const std::vector<std::string> items = Items();
    OnTextChanged(items.empty() ? std::string_view() : std::string_view(items.front()));
}

std::vector<std::string> CFind::Items() const {
    std::vector<std::string> items;
    if (!proposed_.empty()) items.push_back(proposed_);
    items.insert(items.end(), settings_.find.begin(), settings_.find.end());
    return items;
}

// Punctuation rules out a whole word search, so the tick is cleared as well as disabled; removing
// the punctuation enables the box again but does not bring the tick back.
void CFind::OnTextChanged(std::string_view changed) {
    text = std::string(changed.substr(0, kSearchTextMax));
    wholeWordEnabled = !HasPunctuation(text);
    if (!wholeWordEnabled) wholeWord = false;
}

void CFind::OnOK() {
    // Applies the length limit and the whole word rule once more, before the options are saved, in
    // case text was set directly. The copy keeps the argument apart from the member being
    // assigned.
    OnTextChanged(std::string(text));
    FindSettings::SaveFoundLast(kSearchFind);
    settings_.entireFile = entireFile ? 1 : 0;
    settings_.ignoreCase = ignoreCase ? 1 : 0;
    settings_.wholeWord = wholeWord ? 1 : 0;
    settings_.SaveOptions();
    PushHistory(settings_.find, text);
    FindSettings::SaveHistory("FIND", settings_.find);
}

CReplace::CReplace(std::string proposed, bool revisionsShown)
    : CFind(std::move(proposed)), revisionsShown_(revisionsShown) {
    // The base constructor has already loaded settings_, so both values come from the same load.
    confirm = settings_.confirmChanges != 0;
    if (!settings_.replace.empty()) replacement = settings_.replace.front();
}

void CReplace::OnOK() {
    changeAll = false;
    WriteInt("CONFIRMCHANGES", confirm ? 1 : 0);
    if (replacement.size() > kSearchTextMax) replacement.resize(kSearchTextMax);
    // Matched exactly, as the search history is: a prefix match would lose "foobar"
    // when "foo" is entered.
    PushHistory(settings_.replace, replacement);
    FindSettings::SaveHistory("REPL", settings_.replace);
    CFind::OnOK();
    // Must follow CFind::OnOK, which records Find as the last search.
    FindSettings::SaveFoundLast(kSearchReplace);
}

void CReplace::OnChangeAll() {
    OnOK();
    // Set after OnOK, which resets it to false.
    changeAll = true;
}

win::RECT CReplaceMes::Place(const win::RECT& own) const { return PlaceBesideHit(own, hit_, client_); }

win::RECT PlaceBesideHit(const win::RECT& own, const win::RECT& hit, const win::RECT& client) {
    auto within = [&own](int y) { return y >= own.top && y <= own.bottom; };
    // Only heights are compared: a dialog level with the hit moves even if it stands to one side.
    if (!within(hit.top) && !within(hit.bottom)) return own;
    constexpr int kGap = 10;
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    int x = hit.right - width / 2;
    // A hit in the lower half puts the dialog above it, others below. In a client area 600 high, a
    // dialog 100 high goes to 290 for a hit at 400 to 420, and to 280 for one at 250 to 270.
    int y = hit.top > (client.top + client.bottom) / 2 ? hit.top - kGap - height : hit.bottom + kGap;
    // The outer max wins when the client area is too small, so the left and top edges stay in
    // view.
    x = std::max(client.left + kGap, std::min(x, client.right - kGap - width));
    y = std::max(client.top + kGap, std::min(y, client.bottom - kGap - height));
    return {x, y, x + width, y + height};
}

void SetSearchDialogMakers(SearchDialogMakers makers) {
    // The set is taken whole or not at all: if one maker is empty the defaults return, so callers
    // need not test for empty ones.
    Makers() = makers.find && makers.replace && makers.confirm ? std::move(makers) : DefaultMakers();
}

const SearchDialogMakers& CurrentSearchDialogMakers() { return Makers(); }

}  // namespace editor::view
