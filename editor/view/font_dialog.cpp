/*
 * Lets the user change the font and colours of the open document's tags and stores them in the tag
 * definition file. DoModal fills the entries, then hands over to an installed runner or to
 * ui::ShowModal, and the user's actions arrive through the public methods, which work on the
 * selected entry. Font edits reach the tag definition at once, whereas a chosen colour waits in
 * its entry until OK. OK therefore saves the changed entries, and Cancel reloads their fonts from
 * the file. Restoring defaults writes to the file immediately, which Cancel does not undo.
 */
#include "editor/view/font_dialog.h"

#include <cstdio>
#include <cstdlib>

#include "editor/core/editor_app.h"
#include "editor/view/dialog_runner.h"
#include "platform/cp1252.h"
#include "tagformat/tag_values.h"

namespace editor::view {

namespace {

// Tags beyond this number are left out of the list.
constexpr std::size_t kMaxTags = 255;

std::function<int(CFmtFont&)>& Runner() { return DialogRunner<int(CFmtFont&)>(); }

// Pads to three places, so 8 gives "  8" and 12 gives " 12". SizeItems and Show must both use this
// text for the shown size to match a list item; atoi skips the blanks when it is read back.
std::string SizeText(int size) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d", size);
    return text;
}

// The file name's first three letters name the root tag (SECTION.INI: SEC).
std::string RootPrefix(const std::string& file) {
    const std::size_t slash = file.find_last_of("\\/");
    return file.substr(slash == std::string::npos ? 0 : slash + 1, 3);
}

}  // namespace

void SetFontDialogRunner(std::function<int(CFmtFont&)> runner) { Runner() = std::move(runner); }

CFmtFont::CFmtFont(CQMEditorDoc& doc) : doc_(doc), file_(doc.TagFile()) {}

int CFmtFont::DoModal() {
    // The entries are filled before the runner is called, so it finds the list ready.
    OnInitDialog();
    if (Runner()) return Runner()(*this);
    return ui::ShowModal(*this);
}

void CFmtFont::OnInitDialog() {
    entries_.clear();
    const std::string root = RootPrefix(file_);
    for (int i = 0; i < doc_.Count() && entries_.size() < kMaxTags; ++i) {
        TagDef* def = doc_.GetTagDef(i);
        if (def == nullptr || def->Kind(kDefEmpty)) continue;
        Entry entry{def};
        RefreshColours(entry);
        // Remembers the first tag whose name starts with the file's prefix as the root. The index
        // is taken before the entry is added, so it is the position that entry is about to get.
        if (root_ < 0 && win::EqualNoCase(def->Name().substr(0, 3), root)) root_ = static_cast<int>(entries_.size());
        entries_.push_back(entry);
    }
}

// A tag without colours of its own shows black on white.
void CFmtFont::RefreshColours(Entry& entry) const {
    const bool coloured = entry.def->Kind(kDefColors);
    entry.foreground = coloured && entry.def->Foreground() ? *entry.def->Foreground() : 0;
    entry.background = coloured && entry.def->Background() ? *entry.def->Background() : 0xFFFFFF;
}

std::vector<std::string> CFmtFont::FaceItems() const {
    std::vector<std::string> items{kInherit};
    for (std::size_t i = 0; i < faces_.Count(); ++i) items.emplace_back(faces_.GetFaceName(i));
    return items;
}

std::vector<std::string> CFmtFont::SizeItems() {
    std::vector<std::string> items{kInherit};
    for (int size : kSizes) items.push_back(SizeText(size));
    return items;
}

CFmtFont::Entry* CFmtFont::Current() {
    return selected_ >= 0 && selected_ < static_cast<int>(entries_.size())
               ? &entries_[static_cast<std::size_t>(selected_)]
               : nullptr;
}

int CFmtFont::ForegroundIndex() const {
    return selected_ >= 0 ? tagformat::ColourIndexOf(entries_[static_cast<std::size_t>(selected_)].foreground) : -1;
}

int CFmtFont::BackgroundIndex() const {
    return selected_ >= 0 ? tagformat::ColourIndexOf(entries_[static_cast<std::size_t>(selected_)].background) : -1;
}

std::string CFmtFont::TagName() const {
    return selected_ >= 0 ? entries_[static_cast<std::size_t>(selected_)].def->Name() : std::string();
}

const LogFont* CFmtFont::SampleFont() const {
    if (selected_ >= 0) {
        const TagDef* def = entries_[static_cast<std::size_t>(selected_)].def;
        if (def->Font(kFontOwn) && def->FontRecord()) return &*def->FontRecord();
    }
    if (root_ >= 0 && entries_[static_cast<std::size_t>(root_)].def->FontRecord())
        return &*entries_[static_cast<std::size_t>(root_)].def->FontRecord();
    return nullptr;
}

void CFmtFont::ShowTagFont(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    selected_ = index;
    Show();
}

// Rereads the selected tag's definition into the shown face, size and styles. A tag must be
// selected, since the result of Current() is used untested. A tag without a font of its own shows
// "(Inherit)" for both lists and has every style off.
void CFmtFont::Show() {
    const TagDef* def = Current()->def;
    state_ = {};
    face_ = size_ = kInherit;
    if (!def->Font(kFontOwn) || !def->FontRecord()) return;
    const LogFont& font = *def->FontRecord();
    if (!def->Font(kFontFaceInherited)) face_ = font.face;
    // Only a negative height holds a size: -12 shows as " 12", while 0 leaves "(Inherit)".
    if (font.height < 0) size_ = SizeText(-font.height);
    state_.inherit = def->Font(kFontInherit);
    state_.persistent = def->Font(kFontPersist);
    state_.bold = font.weight > 400;
    state_.italic = font.italic;
    state_.underline = font.underline;
    state_.strikeout = font.strikeOut;
    state_.superscript = def->Kind(kDefSuperscript);
    state_.subscript = def->Kind(kDefSubscript);
}

// Puts the chosen face and size, with the styles in state_, into the tag definition, then shows
// what the definition now holds. A size of "(Inherit)" is passed on as 0.
void CFmtFont::ApplyFont(const std::string& face, const std::string& size) {
    Entry* entry = Current();
    if (entry == nullptr) return;
    entry->changed = true;
    const int points = size == kInherit ? 0 : std::atoi(size.c_str());
    LogFont font;
    if (face != kInherit) {
        state_.inherit = false;
        font.face = faces_.GetLogFont(face).lfFaceName;
    } else {
        state_.inherit = true;
        const Styles& s = state_;
        const bool styled = s.bold || s.italic || s.underline || s.strikeout || s.superscript || s.subscript;
        // With face and size inherited and no style set, nothing is left for the tag to define, so
        // its font is removed altogether.
        if (!styled && points == 0) {
            entry->def->ClearFont();
            Show();
            return;
        }
        // The root's font with the face "Inherit" (Courier New's when the root has none).
        font.face = "Inherit";
    }
    font.height = points;
    font.width = 0;
    font.weight = state_.bold ? 700 : 400;
    font.italic = state_.italic;
    font.underline = state_.underline;
    font.strikeOut = state_.strikeout;
    entry->def->SetFont(font, state_.inherit, state_.persistent, state_.superscript, state_.subscript);
    Show();
}

// Changes the entry only; the definition and the file get the colour in OnOK.
void CFmtFont::OnForeground(int index) {
    Entry* entry = Current();
    if (entry == nullptr || index < 0 || index >= static_cast<int>(tagformat::kColourValues.size())) return;
    entry->foreground = tagformat::kColourValues[static_cast<std::size_t>(index)];
    entry->changed = true;
}

void CFmtFont::Toggle(Style style) {
    if (Current() == nullptr) return;
    Styles& s = state_;
    switch (style) {
        case Style::kBold:
            s.bold = !s.bold;
            break;
        case Style::kItalic:
            s.italic = !s.italic;
            break;
        case Style::kUnderline:
            s.underline = !s.underline;
            break;
        case Style::kStrikeout:
            s.strikeout = !s.strikeout;
            break;
        case Style::kSuperscript:
            s.superscript = !s.superscript;
            // Superscript and subscript exclude each other, so turning one on turns the other off.
            if (s.superscript) s.subscript = false;
            break;
        case Style::kSubscript:
            s.subscript = !s.subscript;
            if (s.subscript) s.superscript = false;
            break;
    }
    // The style is applied with the face and size now shown, so turning off the last style of a
    // fully inherited font also removes that font.
    ApplyFont(face_, size_);
}

void CFmtFont::OnDefault() {
    Entry* entry = Current();
    if (entry == nullptr) return;
    entry->changed = true;
    state_ = {};
    // The defaults must be in the file before the font and colours are loaded back from it.
    doc_.WriteDefaults(file_, entry->def->Name().c_str(), false);
    entry->def->ClearFont();
    entry->def->LoadFont(file_);
    entry->def->LoadColors(file_);
    RefreshColours(*entry);
    Show();
    // Makes OnCancel return IDOK, since the view has to show the restored formats even if the
    // dialog is cancelled.
    restored_ = true;
}

void CFmtFont::OnDefaultAll() {
    ui::BusyCursor busy;
    restored_ = true;
    doc_.WriteDefaults(file_, nullptr, true);
    for (Entry& entry : entries_) {
        entry.changed = true;
        entry.def->ClearFont();
        entry.def->LoadFont(file_);
        entry.def->LoadColors(file_);
        RefreshColours(entry);
    }
    state_ = {};
    // Show needs a selected tag, and defaults can be restored for all tags before one is chosen.
    if (Current() != nullptr) Show();
}

// Untouched tags are skipped, so their lines in the file stay as they are.
void CFmtFont::OnOK() {
    for (Entry& entry : entries_) {
        if (!entry.changed) continue;
        entry.def->SaveFont(file_);
        const std::string colours = tagformat::ComposeColourValue(entry.foreground, entry.background);
        const bool plain = tagformat::IsPlainColourValue(colours);
        CQMEditorApp::WriteProfileString("COLORS", entry.def->Name().c_str(), plain ? nullptr : colours.c_str(), file_);
        entry.def->SetColors(colours);
    }
}

// Takes back font edits by loading the changed tags' fonts from the file. Colours need no such
// step, because a chosen colour has not left its entry.
int CFmtFont::OnCancel() {
    for (Entry& entry : entries_) {
        if (!entry.changed) continue;
        entry.def->ClearFont();
        entry.def->LoadFont(file_);
    }
    return restored_ ? win::IDOK : win::IDCANCEL;
}

}  // namespace editor::view
