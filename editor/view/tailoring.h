#pragma once
// The tailoring option dialogs as headless code sees them: Add/Remove Tailoring Options
// (25220) and Tailoring Options (25221), and the file of known option names `tailor.tag`
// in the current folder. Each dialog is shown through ui::ShowModal, so a scripted test
// answers it by name; the Qt layer installs a window runner that shows it on screen.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/qm_editor_doc.h"
#include "platform/ui.h"

namespace editor::view {

constexpr std::size_t kMaxOptionLength = 60;
constexpr std::size_t kOptionFieldLimit = 190;
constexpr int kMaxDocumentOptions = 150;
constexpr const char* kTailorFile = "tailor.tag";

// The names of an option text, split at "," (empty items kept out).
std::vector<std::string> SplitOptions(std::string_view text);

// A name the add dialog would refuse: empty, over 60 characters, or holding <, =, > or ".
bool IsRefusedOptionName(std::string_view name);

// The names `tailor.tag` lists, in file order: each line of at most 189 characters
// without its line end, refused names left out. The file is opened for appending and
// reading, so a missing one is created empty.
std::vector<std::string> ReadTailorFile(const std::string& path);

// Adds the names to `tailor.tag`: the file's names and the new ones sorted in byte order,
// each once, refused names dropped, written through the atomic writer (a failure leaves
// the old file whole). False when nothing could be written.
bool RewriteTailorFile(const std::string& path, const std::vector<std::string>& names);

// The `tailor.tag` of the current folder.
std::string TailorFilePath();

// CAddTailor: add (mode 0) or remove (mode 1) tailoring option names.
class CAddTailor : public ui::ModalForm {
public:
    static constexpr int kAdd = 0;
    static constexpr int kRemove = 1;
    // NormalizeOptions results.
    static constexpr int kNormalOk = 0;
    static constexpr int kNormalNoMemory = 1;
    static constexpr int kNormalBadCharacter = 2;
    static constexpr int kNormalTooLong = 3;
    static constexpr int kNormalEmpty = 4;
    // OnOK's answer while the dialog stays open.
    static constexpr int kStayOpen = 0;

    // The document, the caller's buffer for the chosen names, the screen point, the TAI
    // element or none, the mode and the cell's current option text or none.
    CAddTailor(CQMEditorDoc& doc, std::string& out, int x, int y, StackEntry* element, int mode,
               const char* cellOptions);

    std::string FormName() const override { return "CAddTailor"; }
    std::string FormTitle() const override { return caption_; }
    // The form's own loop has no window here: IDCANCEL.
    int RunModal() override { return win::IDCANCEL; }
    // Shows the dialog: through the installed window runner, else through ui::ShowModal.
    int DoModal();

    // The caption, field 64 and the list.
    void OnInitDialog();
    // The list's selection changed: the selected items (in list order) joined into field 73.
    void OnSelectOptions(const std::vector<int>& selected);
    // Field 73 changed by typing: the item to bring into view (-1 for none); the list's
    // selection is cleared when the text holds no comma.
    int OnEditOptions(const std::string& text);
    // OK: IDOK or IDCANCEL closes the dialog, kStayOpen keeps it open after a message.
    int OnOK();
    int HelpContext() const { return mode_ == kAdd ? 34511 : 34512; }

    const std::string& Caption() const { return caption_; }
    const std::string& CurrentOptions() const { return current_; }
    const std::vector<std::string>& Items() const { return items_; }
    std::string& OptionText() { return text_; }
    int Mode() const { return mode_; }
    int X() const { return x_; }
    int Y() const { return y_; }

    // Upper-cased names trimmed and joined by ","; a too long name goes to `tooLong`.
    static int NormalizeOptions(std::string& text, std::string* tooLong);
    static std::string TrimBlanks(std::string_view name);

private:
    void AddSorted(const std::string& name);
    bool Holds(const std::string& name) const;
    bool ListHasPrefix(const std::string& name) const;

    CQMEditorDoc& doc_;
    std::string& out_;
    int x_;
    int y_;
    StackEntry* element_;
    int mode_;
    bool hasCell_;
    std::string cell_;
    std::string caption_;
    std::string current_ = "Options";
    std::vector<std::string> items_;
    std::string text_;
    bool fromList_ = false;
};

// CTailor: which of the document's options are shown.
class CTailor : public ui::ModalForm {
public:
    static constexpr int kHelpContext = 34389;
    static constexpr std::size_t kMaxLines = 151;

    // `showOnEdit`: the SHOWTAILORDIALOGONEDIT state the check box starts with.
    CTailor(CQMEditorDoc& doc, int showOnEdit);

    std::string FormName() const override { return "CTailor"; }
    std::string FormTitle() const override { return "Tailoring Options"; }
    int RunModal() override { return win::IDCANCEL; }
    int DoModal();

    // The texts, the list and its selection.
    void OnInitDialog();
    // Text 4036 from STRIPHIDDENTAI.
    void UpdateTexts();
    // "Options...": the editor's Options dialog, then the texts again.
    void OnOptions();
    // OK: the shown flags from the selected rows.
    void OnOK(const std::vector<bool>& selected);

    const std::string& Text() const { return text_; }
    const std::vector<std::string>& Items() const { return items_; }
    const std::vector<bool>& Selected() const { return selected_; }
    int& ShowOnEdit() { return showOnEdit_; }

private:
    CQMEditorDoc& doc_;
    int showOnEdit_;
    std::string text_;
    std::vector<std::string> items_;
    std::vector<bool> selected_;
};

// The windows of the two dialogs (each runs its dialog and returns its result) and the
// editor's Options dialog that "Options..." opens.
void SetTailoringDialogRunners(std::function<int(CAddTailor&)> add, std::function<int(CTailor&)> tailor,
                               std::function<void()> options);

// The Resize measures of CTailor: from the client rectangle and the controls' rectangles
// (a missing one counts as 40, 40, 540, 240), the layout after a size change.
struct TailorLayout {
    struct Rect {
        int left = 40, top = 40, right = 540, bottom = 240;
        int Width() const { return right - left; }
        int Height() const { return bottom - top; }
    };
    Rect ok, cancel, options, help, text, check, list;
    // False when a measure is negative: the dialog does not resize then.
    bool Measure(int clientWidth, int clientHeight);
    // The rectangles for the new client size.
    void Apply(int clientWidth, int clientHeight);

    int okFromBottom = 0, spacing = 0, span = 0, textMargin = 0, checkFromBottom = 0;
    int listWidthMargin = 0, listHeightMargin = 0;
};

}  // namespace editor::view
