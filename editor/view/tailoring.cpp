/*
 * Holds the logic behind two option dialogs, with no window of its own, plus a text file that
 * remembers names between uses. DoModal fills the form's state first and then hands the form to an
 * installed runner or to ui::ShowModal; the window feeds events back through the On... methods. In
 * the add/remove form, typed or picked text goes through NormalizeOptions on OK, lands in the
 * caller's string and, when adding, is merged into the file. The other form copies the document's
 * option flags into rows and writes them back by position. TailorLayout is separate arithmetic:
 * Measure records distances that Apply later uses.
 */
#include "editor/view/tailoring.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <set>

#include "editor/core/main_frame_values.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/state.h"

namespace editor::view {

namespace {

constexpr std::size_t kTailorLineLimit = 189;
constexpr std::size_t kCurrentLimit = 200;

struct Runners {
    std::function<int(CAddTailor&)> add;
    std::function<int(CTailor&)> tailor;
    std::function<void()> options;
};

// The runners live in a function static, and the reset hook is registered once, on the first call.
// A module state reset empties all three, after which DoModal falls back to ui::ShowModal.
Runners& TheRunners() {
    static Runners runners;
    static const bool registered = [] {
        win::RegisterModuleStateReset([] { runners = Runners{}; });
        return true;
    }();
    (void)registered;
    return runners;
}

// An empty start matches any text.
bool StartsWithNoCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && win::EqualNoCase(text.substr(0, start.size()), start);
}

void ShowError(const std::string& text, const char* title) {
    ui::ShowMessage(text, title, win::MB_OK | win::MB_ICONERROR);
}

}  // namespace

void SetTailoringDialogRunners(std::function<int(CAddTailor&)> add, std::function<int(CTailor&)> tailor,
                               std::function<void()> options) {
    TheRunners() = Runners{std::move(add), std::move(tailor), std::move(options)};
}

std::vector<std::string> SplitOptions(std::string_view text) {
    std::vector<std::string> names;
    std::size_t from = 0;
    // The bound is <= so that the last name, which has no comma after it, is handled like the
    // others. "A,,B" gives "A" at 0, nothing at 2 where the comma is found at once, and "B" at 3;
    // from then becomes 5, past the size of 4, and the loop ends.
    while (from <= text.size()) {
        std::size_t comma = text.find(',', from);
        if (comma == std::string_view::npos) comma = text.size();
        if (comma > from) names.emplace_back(text.substr(from, comma - from));
        from = comma + 1;
    }
    return names;
}

bool IsRefusedOptionName(std::string_view name) {
    return name.empty() || name.size() > kMaxOptionLength || name.find_first_of("<=>\"") != std::string_view::npos;
}

std::string TailorFilePath() {
    char folder[win::MAX_PATH + 1] = {};
    win::GetCurrentDirectory(sizeof folder, folder);
    std::string path = folder;
    // A root folder already ends in a backslash, so a second one is not added.
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path + kTailorFile;
}

namespace {

// The names of the file's bytes, as ReadTailorFile takes them.
std::vector<std::string> TailorNames(std::string_view bytes) {
    std::vector<std::string> names;
    std::size_t from = 0;
    while (from <= bytes.size()) {
        std::size_t end = bytes.find('\n', from);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(from, end - from);
        from = end + 1;
        // Lines may end in CR LF; a CR left on would become part of the name.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A line cut here is still longer than kMaxOptionLength, so the test below drops it whole
        // and no shortened name gets into the list.
        line = line.substr(0, kTailorLineLimit);
        if (!IsRefusedOptionName(line)) names.emplace_back(line);
    }
    return names;
}

// The file's bytes, opened for appending and reading so that a missing one is created
// empty; nothing when it cannot be opened.
std::optional<std::string> OpenTailorFile(const std::string& path) {
    std::FILE* file = win::OpenFile(path, "a+");
    if (file == nullptr) return std::nullopt;
    // Where reading starts in an append stream is up to the C library, so the position is set to
    // the first byte explicitly.
    std::rewind(file);
    std::string bytes;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
    std::fclose(file);
    return bytes;
}

}  // namespace

std::vector<std::string> ReadTailorFile(const std::string& path) {
    // A file that cannot be opened reads as an empty list; RewriteTailorFile tells the two cases
    // apart.
    return TailorNames(OpenTailorFile(path).value_or(std::string()));
}

bool RewriteTailorFile(const std::string& path, const std::vector<std::string>& names) {
    const std::optional<std::string> old = OpenTailorFile(path);
    if (!old) return false;
    const std::vector<std::string> listed = TailorNames(*old);
    // The set both sorts and removes duplicates. It compares bytes, so "Abc" and "ABC" are two
    // names here.
    std::set<std::string> all(listed.begin(), listed.end());
    for (const std::string& name : names)
        if (!IsRefusedOptionName(name)) all.insert(name);
    std::string bytes;
    for (const std::string& name : all) bytes += name + "\n";
    // The raw bytes are compared, not the names, so a file with the same names in another order is
    // still rewritten.
    if (bytes == *old) return true;
    win::AtomicWriter writer(path);
    return writer.IsOpen() && writer.Write(bytes) && writer.Commit();
}

CAddTailor::CAddTailor(CQMEditorDoc& doc, std::string& out, int x, int y, StackEntry* element, int mode,
                       const char* cellOptions)
    : doc_(doc),
      out_(out),
      x_(x),
      y_(y),
      element_(element),
      mode_(mode),
      hasCell_(cellOptions != nullptr),
      cell_(cellOptions != nullptr ? cellOptions : "") {}

int CAddTailor::DoModal() {
    OnInitDialog();
    if (TheRunners().add) return TheRunners().add(*this);
    return ui::ShowModal(*this);
}

// A cell text, even an empty one, decides alone; the element's OPT attribute is asked when no cell
// was given. With neither, nothing counts as held.
bool CAddTailor::Holds(const std::string& name) const {
    if (hasCell_) return cell_.find(name) != std::string::npos;
    return element_ != nullptr && element_->AttributeHasValue("OPT", name);
}

// The name is the prefix and the listed item the longer text: with "ABC" listed, "ab" is found,
// but with "AB" listed, "ABC" is not.
bool CAddTailor::ListHasPrefix(const std::string& name) const {
    return std::any_of(items_.begin(), items_.end(),
                       [&](const std::string& item) { return StartsWithNoCase(item, name); });
}

// The list sorts as a sorted list box does: without regard to case.
void CAddTailor::AddSorted(const std::string& name) {
    // The binary search needs items_ already in folded order. That holds because the list starts
    // empty and grows through this method alone; names equal but for case go after those present.
    const std::string key = win::FoldCase(name);
    auto at = std::upper_bound(items_.begin(), items_.end(), key,
                               [](const std::string& k, const std::string& item) { return k < win::FoldCase(item); });
    items_.insert(at, name);
}

void CAddTailor::OnInitDialog() {
    caption_ = std::string(mode_ == kAdd ? "Add" : "Remove") + " Tailoring Options";
    items_.clear();
    text_.clear();
    // With neither a cell nor an element, current_ keeps its initial text from the class.
    if (hasCell_) current_ = cell_.substr(0, kCurrentLimit);
    else if (element_ != nullptr) current_ = element_->GetAttribute("OPT").substr(0, kCurrentLimit);
    const bool hasCurrent = hasCell_ || element_ != nullptr;
    // Removing offers the names split from current_ and leaves the file unread. With no cell or
    // element to remove from, control falls through to the document's options.
    if (mode_ == kRemove && hasCurrent) {
        for (const std::string& name : SplitOptions(current_)) AddSorted(name);
        return;
    }
    if (mode_ == kAdd) {
        // File names go in before the document's, so the prefix test below can leave out options
        // the file already supplied.
        for (const std::string& name : ReadTailorFile(TailorFilePath()))
            if (!Holds(name)) AddSorted(name);
    }
    for (const TailoringOptionEntry& option : doc_.TailoringOptions())
        if (!Holds(option.name) && !ListHasPrefix(option.name)) AddSorted(option.name);
}

void CAddTailor::OnSelectOptions(const std::vector<int>& selected) {
    // Marks the next OnEditOptions call as the echo of this change: it stores the text, clears the
    // flag and returns -1 without searching the list.
    fromList_ = true;
    std::string text;
    for (int index : selected) {
        if (index < 0 || index >= static_cast<int>(items_.size())) continue;
        const std::string& item = items_[static_cast<std::size_t>(index)];
        // The sum leaves out the comma. Texts of 100 and 89 characters pass with 189 and join to
        // 190, exactly kOptionFieldLimit, so OnOK cuts nothing off. An item that does not fit is
        // skipped, and a shorter one after it may still go in.
        if (text.size() + item.size() >= kOptionFieldLimit) continue;
        text += (text.empty() ? "" : ",") + item;
    }
    text_ = text;
}

int CAddTailor::OnEditOptions(const std::string& text) {
    text_ = text;
    if (fromList_) {
        fromList_ = false;
        return -1;
    }
    // A comma means several names, so there is no single item to bring into view.
    if (text.find(',') != std::string::npos) return -1;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (StartsWithNoCase(items_[i], text)) return static_cast<int>(i);
    return -1;
}

std::string CAddTailor::TrimBlanks(std::string_view name) {
    // std::isspace is undefined for negative values, which a plain char above 127 can have; hence
    // the cast.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!name.empty() && blank(name.front())) name.remove_prefix(1);
    while (!name.empty() && blank(name.back())) name.remove_suffix(1);
    return std::string(name);
}

// Turns " ab, ,c " into "AB,C": folded, split, trimmed, blank items dropped. The first overlong
// name ends the work and leaves text as it was, as an empty result does; a forbidden character is
// reported after text has been replaced.
int CAddTailor::NormalizeOptions(std::string& text, std::string* tooLong) {
    std::string joined;
    for (const std::string& item : SplitOptions(win::FoldCase(text))) {
        const std::string name = TrimBlanks(item);
        if (name.empty()) continue;
        if (name.size() > kMaxOptionLength) {
            if (tooLong != nullptr) *tooLong = name;
            return kNormalTooLong;
        }
        joined += (joined.empty() ? "" : ",") + name;
    }
    if (joined.empty()) return kNormalEmpty;
    text = joined;
    return joined.find_first_of("=<>\"") != std::string::npos ? kNormalBadCharacter : kNormalOk;
}

int CAddTailor::OnOK() {
    // Typed text may be longer than the field limit; what lies beyond it is dropped before the
    // names are checked.
    std::string text = text_.substr(0, kOptionFieldLimit);
    if (text.empty()) return win::IDCANCEL;
    std::string tooLong;
    switch (NormalizeOptions(text, &tooLong)) {
        case kNormalEmpty:
            return win::IDCANCEL;
        case kNormalBadCharacter:
            ShowError("Tailoring Options cannot contain the characters <, =, \", or >", "Error Adding Tailoring Tag");
            return kStayOpen;
        case kNormalTooLong: {
            char message[400];
            std::snprintf(
                message, sizeof message,
                "Specified option %s not %s. Length of this option (%d) exceeds maximum allowed length of %d.",
                tooLong.c_str(), mode_ == kRemove ? "found" : "added", static_cast<int>(tooLong.size()),
                static_cast<int>(kMaxOptionLength));
            ShowError(message, "Error Specifying Tailoring Tag");
            return kStayOpen;
        }
        default:
            break;
    }
    // The caller's string is written here alone, so cancelling or a refused text leaves it
    // untouched.
    out_ = text;
    // The answer is IDOK whether or not the file could be written.
    if (mode_ == kAdd) RewriteTailorFile(TailorFilePath(), SplitOptions(text));
    return win::IDOK;
}

CTailor::CTailor(CQMEditorDoc& doc, int showOnEdit) : doc_(doc), showOnEdit_(showOnEdit) {}

int CTailor::DoModal() {
    OnInitDialog();
    if (TheRunners().tailor) return TheRunners().tailor(*this);
    return ui::ShowModal(*this);
}

void CTailor::UpdateTexts() {
    static constexpr const char* kWhatSaving[] = {"but will still be retained",
                                                  "and you will be asked whether to delete them", "and then deleted"};
    const MainFrameValues* frame = MainFrame();
    int strip = frame != nullptr ? frame->options.stripHiddenTai : 1;
    // The value indexes kWhatSaving, so anything outside 0 to 2 gets the same wording as a missing
    // frame.
    if (strip < 0 || strip > 2) strip = 1;
    char text[512];
    std::snprintf(text, sizeof text,
                  "Select the Tailoring Options to hide.  Unshaded Options will be hidden, %s when you save the "
                  "file.  Change this setting for hidden Tailoring Options on the Save tab in the dialog available "
                  "by clicking the Options button, below.",
                  kWhatSaving[strip]);
    text_ = text;
}

void CTailor::OnInitDialog() {
    UpdateTexts();
    items_.clear();
    selected_.clear();
    for (const TailoringOptionEntry& option : doc_.TailoringOptions()) {
        if (items_.size() == kMaxLines) break;
        items_.push_back(option.name);
        // A flag value other than 1 shows as an unselected row.
        selected_.push_back(option.selected == 1);
    }
}

void CTailor::OnOptions() {
    if (TheRunners().options) TheRunners().options();
    // The dialog just run may have changed the strip setting that the text quotes.
    UpdateTexts();
}

void CTailor::OnOK(const std::vector<bool>& selected) {
    std::vector<TailoringOptionEntry>& options = doc_.TailoringOptions();
    // Rows and options are matched by index, so the document's option list must keep its order
    // between OnInitDialog and this call. Options beyond the given rows keep their flags.
    for (std::size_t i = 0; i < options.size() && i < selected.size(); ++i) options[i].selected = selected[i] ? 1 : 0;
    selected_ = selected;
}

// Must run on the initial layout before Apply, which moves the same rectangles and relies on these
// distances.
bool TailorLayout::Measure(int clientWidth, int clientHeight) {
    okFromBottom = clientHeight - ok.top;
    spacing = cancel.left - ok.left;
    span = help.right - ok.left;
    textMargin = clientWidth - text.Width();
    checkFromBottom = clientHeight - check.top;
    listWidthMargin = clientWidth - list.Width();
    listHeightMargin = clientHeight - list.Height();
    for (int measure : {okFromBottom, spacing, span, textMargin, checkFromBottom, listWidthMargin, listHeightMargin})
        if (measure < 0) return false;
    return true;
}

void TailorLayout::Apply(int clientWidth, int clientHeight) {
    // Centres the button row. With ok.left 100, cancel.left 200 and help.right 480, spacing is 100
    // and span 380; at a client width of 800 the buttons start at 210, 310, 410 and 510.
    const int left = (clientWidth - span) / 2;
    const int top = clientHeight - okFromBottom;
    Rect* row[] = {&ok, &cancel, &options, &help};
    for (int i = 0; i < 4; ++i) {
        // Width and height are derived from the edges, so they are read before the edges move.
        const int w = row[i]->Width(), h = row[i]->Height();
        row[i]->left = left + i * spacing;
        row[i]->top = top;
        row[i]->right = row[i]->left + w;
        row[i]->bottom = top + h;
    }
    // Keeps the left edge and lets the width follow the client: 500 wide in 600 gives a margin of
    // 100, so at 800 the text is 700 wide.
    text.right = text.left + clientWidth - textMargin;
    const int checkHeight = check.Height();
    check.top = clientHeight - checkFromBottom;
    check.bottom = check.top + checkHeight;
    list.right = list.left + clientWidth - listWidthMargin;
    list.bottom = list.top + clientHeight - listHeightMargin;
}

}  // namespace editor::view
