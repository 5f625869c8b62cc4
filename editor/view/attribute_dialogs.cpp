/*
 * Fills, checks and applies the indentation and hyperlink dialogs, and decides which dialog
 * classes the view's commands get. OnOK writes an accepted attribute to the element itself; a
 * false answer keeps the dialog open. Two results are left for the caller to fetch: a new toggle
 * amount, and an address that has to go between the URL tags. Neither dialog lays out the document
 * or marks it changed, so the caller asks Changed and does both.
 */
#include "editor/view/attribute_dialogs.h"

#include <cstdlib>
#include <utility>

#include "editor/core/editor_app.h"
#include "editor/view/view_host.h"
#include "libs/common/format.h"
#include "tagformat/tag_definition_file.h"

namespace editor::view {

namespace {

constexpr const char* kUrlFilter =
    "Section Files (*.sec)|*.sec|Print Files (*.prn,*.rpt,*.toc)|*.prn;*.rpt;*.toc|HTML Files "
    "(*.htm,*.html)|*.htm;*.html|Text files (*.txt)|*.txt|All Files (*.*)|*.*|";

// Characters the SGML form cannot carry inside an attribute value: a blank or a double
// quote would cut the value when the file is read back.
constexpr const char* kNotInAttribute = "=<> \"";

// One set of makers for the whole program, built at first use and shared by the setter and both
// Make functions.
AttributeDialogMakers& Makers() {
    static AttributeDialogMakers makers;
    return makers;
}

std::string TwoDecimals(double value) { return qmcommon::Format("%3.2f", value); }

}  // namespace

std::string IndentRangeMessage(const std::string& label, double amount, double lower, const std::string& tagName) {
    return qmcommon::Format("%s value of %3.2f is out of the acceptable range (%3.2f to %3.2f) for %3.5s tags.",
                            label.c_str(), amount, lower, kMaxIndentAmount, tagName.c_str());
}

CIndentDlg::CIndentDlg(CQMEditorDoc& doc, StackEntry* target, std::string attribute, std::string label, double toggle)
    : target_(target), attribute_(std::move(attribute)), label_(std::move(label)), toggle_(toggle) {
    while (target_ != nullptr && (target_->tagDef == nullptr || target_->IsTransparent())) target_ = target_->parent;
    if (target_ != nullptr) {
        text = target_->HasAttribute(attribute_) ? target_->GetAttribute(attribute_) : "0.00";
        // A negative amount may take back at most the tag's own first margin: with a margin of
        // 0.50 the lowest amount is -0.50.
        lower_ = -target_->tagDef->FirstMargin();
        caption_ =
            qmcommon::Format("Tag: %s (%s)", target_->GetTagName().c_str(), target_->GetTagDescription().c_str());
    } else {
        text = TwoDecimals(toggle_);
        lower_ = doc.GetMaxIndent();  // already the negated widest first margin
        caption_ = qmcommon::Format("Set %s Toggle Amount", label_.c_str());
    }
}

std::string CIndentDlg::Prompt() const { return qmcommon::Format("Specify %s Amount:", label_.c_str()); }

bool CIndentDlg::OnOK() {
    // Only the first five characters count, so "-0.255" is read as -0.25. Text with no leading
    // number reads as 0, which removes the attribute or sets the toggle to zero.
    const double value = std::atof(text.substr(0, kTextMax).c_str());
    if (value < lower_ - kAmountSlack || value > kMaxIndentAmount + kAmountSlack) {
        const std::string name = target_ == nullptr              ? "all"
                                 : target_->GetTagName().empty() ? "these"
                                                                 : target_->GetTagName();
        ui::ShowMessage(IndentRangeMessage(label_, value, lower_, name), label_ + " Not Set",
                        win::MB_OK | win::MB_ICONERROR | win::MB_TASKMODAL);
        return false;
    }
    // The amount stays in the dialog; the view copies it from Toggle after OK.
    if (target_ == nullptr) {
        toggle_ = value;
        changed_ = true;
        return true;
    }
    // The zero test uses the rounded text, not the number: 0.004 is written as "0.00" and so
    // counts as no offset.
    const std::string written = TwoDecimals(value);
    // A negative zero reads as no offset too.
    if (written == "0.00" || written == "-0.00") {
        // Read before the removal, since afterwards the attribute is gone; clearing an element
        // that had none is no change.
        changed_ = target_->HasAttribute(attribute_);
        target_->RemoveAttribute(attribute_);
        return true;
    }
    if (!target_->SetAttribute(attribute_, written)) return false;
    changed_ = true;
    return true;
}

CURLDlg::CURLDlg(CQMEditorDoc& doc, StackEntry& url, int from, ViewHost* host)
    : doc_(doc), url_(url), from_(from), host_(host) {
    if (url_.HasAttribute("HREF")) {
        text = url_.GetAttribute("HREF");
        note = "Specify a new hyperlink attribute, or select Cancel to leave the existing hyperlink unchanged.";
    } else {
        text = tagformat::ReadTagFileKey(CQMEditorApp::ResolveFile(doc_.TagFile()), "DESKTOP", "LASTURL", "http://",
                                         static_cast<int>(kTextMax) + 1);
    }
}

void CURLDlg::OnBrowse() {
    std::string path;
    // A cancelled file prompt, or no host, leaves the text as it was.
    if (host_ != nullptr && host_->PromptForFileName(path, static_cast<int>(kTextMax) + 1, kUrlFilter)) text = path;
}

// Empty content counts the same as none, so the address may then be offered as the URL's text.
bool CURLDlg::HasContentText() const {
    int at = from_;
    const std::optional<std::string> content = url_.GetContentText(doc_, at, -1, nullptr, 0);
    return content.has_value() && !content->empty();
}

bool CURLDlg::OnOK() {
    const std::string address = text.substr(0, kTextMax);
    // OK can be pressed again after a refusal, so an address from an earlier try must not remain.
    handedBack_.clear();
    if (address.empty() || address == "http://") {
        changed_ = url_.HasAttribute("HREF");
        url_.RemoveAttribute("HREF");
        return true;
    }
    if (address.find_first_of(kNotInAttribute) == std::string::npos) {
        if (!url_.SetAttribute("HREF", address)) return false;
        CQMEditorApp::WriteProfileString("DESKTOP", "LASTURL", address.c_str(), doc_.TagFile());
        changed_ = true;
        return true;
    }
    const bool content = HasContentText();
    const std::string message = qmcommon::Format(
        "Quillmark does not currently support the use of less than (<) or greater than (>) symbols, or equal signs "
        "(=), within hyperlinks as URL Tag attributes. You may specify this hyperlink as the only text between the "
        "URL tags, rather than as an attribute.\n\n%s%s",
        content ? "To do this, the hyperlink must be the only text between the URL tags.  " : "",
        content ? "" : "Would you like to do this?");
    // With text already between the tags the address could not be the only text there, so the user
    // is told why and the dialog stays.
    if (content) {
        ui::ShowMessage(message, "Invalid Hyperlink", win::MB_OK | win::MB_ICONWARNING);
        return false;
    }
    if (ui::ShowMessage(message, "Invalid Hyperlink -- Use as URL Text?", win::MB_YESNO | win::MB_ICONQUESTION) !=
        win::IDYES) {
        return false;
    }
    // HREF is dropped so that the address stands in one place only; the caller inserts the handed
    // back text.
    url_.RemoveAttribute("HREF");
    handedBack_ = address;
    changed_ = true;
    return true;
}

// Replaces both makers at once; a default-made set brings the built-in dialogs back.
void SetAttributeDialogMakers(AttributeDialogMakers makers) { Makers() = std::move(makers); }

std::unique_ptr<CIndentDlg> MakeIndentDialog(CQMEditorDoc& doc, StackEntry* target, std::string attribute,
                                             std::string label, double toggle) {
    // Each maker falls back on its own, so one dialog can be replaced without the other.
    if (Makers().indent) return Makers().indent(doc, target, std::move(attribute), std::move(label), toggle);
    return std::make_unique<CIndentDlg>(doc, target, std::move(attribute), std::move(label), toggle);
}

std::unique_ptr<CURLDlg> MakeUrlDialog(CQMEditorDoc& doc, StackEntry& url, int from, ViewHost* host) {
    if (Makers().url) return Makers().url(doc, url, from, host);
    return std::make_unique<CURLDlg>(doc, url, from, host);
}

}  // namespace editor::view
