#pragma once
// Format Margins (25235, "Margins") as headless code sees it: the page's top and bottom
// margins, the tab width and the left and right margins or centring of every tag of the
// document's tag definition file, shown in inches or millimetres, stored in that file and
// in the tag definitions on OK. Shown through ui::ShowModal; the Qt layer installs a
// window runner.
#include <functional>
#include <string>
#include <vector>

#include "editor/core/qm_editor_doc.h"
#include "platform/ui.h"

namespace editor::view {

class CFmtMarg : public ui::ModalForm {
public:
    static constexpr int kHelpContext = 34701;
    static constexpr int kTabLow = 1;
    static constexpr int kTabHigh = 19;
    // The margin boxes.
    static constexpr int kTop = 4021;
    static constexpr int kBottom = 4032;
    static constexpr int kLeft = 4033;
    static constexpr int kRight = 4034;

    struct TagMargins {
        TagDef* def = nullptr;
        double left = 0;
        double right = 0;
        bool centred = false;
        bool changed = false;
    };

    // The page margins and tab width to show, and where OK puts them; `units` the view's
    // units setting (2 shows millimetres).
    CFmtMarg(CQMEditorDoc& doc, double& top, double& bottom, int& tabs, int units);

    std::string FormName() const override { return "CFmtMarg"; }
    std::string FormTitle() const override { return "Margins"; }
    int RunModal() override { return win::IDCANCEL; }
    int DoModal();

    void OnInitDialog();
    // A value as shown: "%5.2f" in the current unit.
    std::string Shown(double inches) const;
    // The texts of the boxes.
    std::string TopText() const { return Shown(top_); }
    std::string BottomText() const { return Shown(bottom_); }
    std::string LeftText() const;
    std::string RightText() const;
    std::string TabText() const { return std::to_string(tabs_); }

    void SetMillimetres(bool on) { millimetres_ = on; }
    bool Millimetres() const { return millimetres_; }
    // Leaving a margin box: false (after the message) when the value is out of range.
    bool OnLeaveMargin(int box, const std::string& text);
    void OnLeaveTabs(const std::string& text);
    void OnSelectTag(int index);
    void OnCenter(bool centred);
    void OnDefault();
    void OnDefaultAll();
    // Mouse down on Cancel: leaving a box checks nothing after it.
    void DisarmRangeCheck() { armed_ = false; }
    // Stores the values in the view's variables, the tag definitions and the file.
    void OnOK();

    const std::vector<TagMargins>& Tags() const { return tags_; }
    int Selected() const { return selected_; }
    bool TagChosen() const { return selected_ >= 0; }
    double Top() const { return top_; }
    double Bottom() const { return bottom_; }
    int Tabs() const { return tabs_; }

private:
    void SetDefaults(TagMargins& tag) const;
    void StoreTag(TagMargins& tag) const;

    CQMEditorDoc& doc_;
    double& outTop_;
    double& outBottom_;
    int& outTabs_;
    double top_;
    double bottom_;
    int tabs_;
    bool millimetres_;
    bool armed_ = true;
    int selected_ = -1;
    std::vector<TagMargins> tags_;
};

void SetMarginsDialogRunner(std::function<int(CFmtMarg&)> runner);

}  // namespace editor::view
