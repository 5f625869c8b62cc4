#pragma once
// Format Font (25230, "Fonts") as headless code sees it: per tag of the open file its
// face, size, styles and foreground colour, written to the tag definition file's FONTS
// and COLORS sections on OK. Shown through ui::ShowModal; the Qt layer installs a window
// runner.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/font_face_list.h"
#include "editor/core/qm_editor_doc.h"
#include "platform/ui.h"

namespace editor::view {

class CFmtFont : public ui::ModalForm {
public:
    static constexpr int kHelpContext = 57696;
    static constexpr const char* kInherit = "(Inherit)";
    static constexpr std::array<int, 13> kSizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28};
    // String 105, in the order of the colour table.
    static constexpr std::array<const char*, 16> kColourDisplayNames = {
        "Black", "Blue",       "Green",      "Red",       "Orange",     "Cyan",          "Magenta",      "Yellow",
        "Gray",  "Light Gray", "Light Blue", "Light Red", "Light Cyan", "Light Magenta", "Light Yellow", "White"};

    struct Entry {
        TagDef* def = nullptr;
        bool changed = false;
        RGB foreground = 0;
        RGB background = 0xFFFFFF;
    };
    struct Styles {
        bool bold = false, italic = false, underline = false, strikeout = false;
        bool superscript = false, subscript = false, inherit = false, persistent = false;
    };
    enum class Style { kBold, kItalic, kUnderline, kStrikeout, kSuperscript, kSubscript };

    explicit CFmtFont(CQMEditorDoc& doc);

    std::string FormName() const override { return "CFmtFont"; }
    std::string FormTitle() const override { return "Fonts"; }
    int RunModal() override { return win::IDCANCEL; }
    // IDOK when the view must show the new formats.
    int DoModal();

    void OnInitDialog();
    const std::vector<Entry>& Entries() const { return entries_; }
    std::vector<std::string> FaceItems() const;
    static std::vector<std::string> SizeItems();
    int Selected() const { return selected_; }
    const Styles& State() const { return state_; }
    // What the lists show for the selected tag.
    const std::string& FaceShown() const { return face_; }
    const std::string& SizeShown() const { return size_; }
    int ForegroundIndex() const;
    int BackgroundIndex() const;
    std::string TagName() const;
    // The font the sample shows: the tag's own, else the root's; none gives "Inherits Font".
    const LogFont* SampleFont() const;

    void ShowTagFont(int index);
    void ApplyFont(const std::string& face, const std::string& size);
    void OnForeground(int index);
    void Toggle(Style style);
    void OnDefault();
    void OnDefaultAll();
    void OnOK();
    // IDOK when defaults were restored meanwhile, else IDCANCEL.
    int OnCancel();

private:
    Entry* Current();
    void RefreshColours(Entry& entry) const;
    void Show();

    CQMEditorDoc& doc_;
    std::string file_;
    FontFaceList faces_;
    std::vector<Entry> entries_;
    int root_ = -1;
    int selected_ = -1;
    Styles state_;
    std::string face_ = kInherit;
    std::string size_ = kInherit;
    bool restored_ = false;
};

void SetFontDialogRunner(std::function<int(CFmtFont&)> runner);

}  // namespace editor::view
