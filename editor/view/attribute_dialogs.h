#pragma once
// The dialogs of the element attribute commands as headless code sees them: the amount
// of an indentation or left margin (25213) and the hyperlink of a URL element (25212).
// Each OnOK answers whether the dialog ends; a refusal has shown its message.
#include <functional>
#include <memory>
#include <string>

#include "editor/core/qm_editor_doc.h"
#include "platform/ui.h"

namespace editor::view {

class ViewHost;

constexpr double kMaxIndentAmount = 4.0;
// Amounts are compared as written with two decimals, so 4.00 and -0.16 are in range.
inline constexpr double kAmountSlack = 1e-9;

// The range message of an amount: the label ("Indentation", "Left Margin"), the amount,
// the lower bound, 4.00 and the tag's name (its first five characters).
std::string IndentRangeMessage(const std::string& label, double amount, double lower, const std::string& tagName);

class CIndentDlg : public ui::ModalForm {
public:
    static constexpr int kEdit = 73;
    static constexpr int kPrompt = 64;
    static constexpr int kHelp = 1695;
    static constexpr std::size_t kTextMax = 5;

    // With a target, the element's attribute; without one (null), the view's toggle amount.
    CIndentDlg(CQMEditorDoc& doc, StackEntry* target, std::string attribute, std::string label, double toggle);
    std::string FormName() const override { return "CIndentDlg"; }
    std::string FormTitle() const override { return caption_; }
    int RunModal() override { return win::IDCANCEL; }

    // "Specify %s Amount:" with the label.
    std::string Prompt() const;
    double LowerBound() const { return lower_; }
    int HelpCommand() const { return target_ != nullptr ? 34707 : 34706; }
    // OK: the amount checked against the range; accepted, the attribute is set (removed for
    // "0.00") or the toggle amount taken. False while the dialog stays.
    bool OnOK();
    double Toggle() const { return toggle_; }
    bool Changed() const { return changed_; }

    std::string text;

private:
    StackEntry* target_;
    std::string attribute_;
    std::string label_;
    std::string caption_;
    double toggle_;
    double lower_ = 0;
    bool changed_ = false;
};

class CURLDlg : public ui::ModalForm {
public:
    static constexpr int kEdit = 196;
    static constexpr int kNote = 4036;
    static constexpr int kHelp = 9;
    static constexpr int kBrowse = 197;
    static constexpr std::size_t kTextMax = 185;
    static constexpr int kHelpCommand = 34505;

    // `from`: where the element's begin tag is searched backward from (the caret).
    CURLDlg(CQMEditorDoc& doc, StackEntry& url, int from, ViewHost* host);
    std::string FormName() const override { return "CURLDlg"; }
    std::string FormTitle() const override { return "Specify Hyperlink"; }
    int RunModal() override { return win::IDCANCEL; }

    // Browse: a file chosen in the common dialog replaces the text.
    void OnBrowse();
    // OK: an empty text or "http://" removes HREF; a text that can be an attribute becomes
    // HREF and LASTURL; another is refused, or handed back to go between the URL tags.
    bool OnOK();
    // The text to put between the tags; empty for none.
    const std::string& HandedBack() const { return handedBack_; }
    bool Changed() const { return changed_; }

    std::string text;
    std::string note;

private:
    bool HasContentText() const;

    CQMEditorDoc& doc_;
    StackEntry& url_;
    int from_;
    ViewHost* host_;
    std::string handedBack_;
    bool changed_ = false;
};

// The Qt layer's dialogs; by default the headless classes.
struct AttributeDialogMakers {
    std::function<std::unique_ptr<CIndentDlg>(CQMEditorDoc&, StackEntry*, std::string, std::string, double)> indent;
    std::function<std::unique_ptr<CURLDlg>(CQMEditorDoc&, StackEntry&, int, ViewHost*)> url;
};
void SetAttributeDialogMakers(AttributeDialogMakers makers);
std::unique_ptr<CIndentDlg> MakeIndentDialog(CQMEditorDoc& doc, StackEntry* target, std::string attribute,
                                             std::string label, double toggle);
std::unique_ptr<CURLDlg> MakeUrlDialog(CQMEditorDoc& doc, StackEntry& url, int from, ViewHost* host);

}  // namespace editor::view
