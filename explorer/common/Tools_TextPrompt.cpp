/*
 * Prepares and shows the search form, turns its state into a result and output flags, and
 * separately reduces texts to printable ASCII. The form is created anew for each prompt and its
 * tag list filled from the global known tags before it is shown; the answers are read only after
 * the modal call returns.
 */
#include "explorer/common/Tools_TextPrompt.h"

#include "explorer/base/CommonForms.h"
#include "explorer/base/Lib_GetTag.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"

namespace Tools {

namespace {

// Every known tag that is not "<SEC>" and not an empty tag.
void FillTagList(CommonForms::InputForm& form, const std::string& known) {
    std::size_t from = 0;
    for (std::size_t at = known.find('<', from); at != std::string::npos; at = known.find('<', from)) {
        const std::string tag = Lib::GetTag(static_cast<std::int32_t>(at + 1), known, true);
        if (tag.empty() || tag == "<SEC>") {
            // Moving one past the "<" keeps the loop going: an empty tag has no length to step
            // over, and the same "<" would be found for ever.
            from = at + 1;
        } else {
            form.AddTag(tag);
            from = at + tag.size();
        }
    }
}

}  // namespace

std::string QmInput(const std::string& prompt, const std::string& caption, const std::string& initialText,
                    std::int32_t helpId, std::string& replacement, bool& matchCase, bool& reserved,
                    bool& withReplacement, bool& wholeWord, bool& markRevisions) {
    DebugTrace::TraceScope trace(3, "Tools:Function QmInput");
    reserved = false;
    std::unique_ptr<CommonForms::InputForm> form = CommonForms::NewInput();
    form->ClearTags();
    FillTagList(*form, Startup::Globals().sKnownTags);
    // Empty texts and a help ID of 0 leave the form's own values in place.
    if (!prompt.empty()) form->SetPrompt(prompt);
    if (!caption.empty()) form->SetCaption(caption);
    if (helpId != 0) form->lHelpID = helpId;
    if (!initialText.empty()) form->SetSearchText(initialText);
    ui::ShowModal(*form);
    // Cancelling and accepting an empty search text look the same to the caller. The flags below
    // are set in both cases.
    const std::string result = form->OK ? form->SearchText() : std::string();
    if (form->bWithReplacement) replacement = form->ReplaceText();
    // This value runs the other way round from the two below: 0 means that case matters, whereas
    // for them 0 means off.
    matchCase = form->CaseValue() == 0;
    withReplacement = form->bWithReplacement;
    wholeWord = form->WholeWordValue() != 0;
    markRevisions = form->MarkRevisionsValue() != 0;
    return result;
}

std::string CleanupString(const std::string& text) {
    DebugTrace::TraceScope trace(3, "Tools:Function CleanupString");
    DebugTrace::TraceMsg(3, "String Before Cleanup: " + text, DebugTrace::DATA);
    std::string clean;
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        // The NUL ends the text and other unwanted characters are merely left out: "A", tab, "B",
        // NUL, "C" becomes "AB".
        if (code == 0) break;
        if (code >= 32 && code <= 126) clean += c;
    }
    DebugTrace::TraceMsg(3, "String After  Cleanup: " + clean, DebugTrace::DATA);
    return clean;
}

}  // namespace Tools
