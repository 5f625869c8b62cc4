/*
 * Holds the logic of the dialog that shows a list's reference beside the section's own, without
 * any drawing. RidCheckState keeps the candidates, the one now shown and the article's record, and
 * builds the captions and texts from them on request. Scrolling changes the candidate shown, and
 * accepting stores which parts to update. The dialog itself is a function installed through
 * SetRidCheckRunner; RunRidCheck passes the state to it and returns its answer, after which the
 * caller reads the result from the state.
 */
#include "editor/view/rid_check.h"

#include <algorithm>

#include "libs/common/format.h"
#include "platform/ui.h"

namespace editor::view {

namespace {

constexpr int kThumbTrack = 5;
constexpr int kBottom = 7;

// The static is created at first use, so a runner can be installed at any point of start-up. It is
// returned by reference because SetRidCheckRunner assigns through it.
std::function<int(RidCheckState&)>& Runner() {
    static std::function<int(RidCheckState&)> runner;
    return runner;
}

// A null record reads as an empty name, so comparisons need no null test; the static keeps the
// returned reference valid.
const std::string& NameOf(const ORGRECORD* org) {
    static const std::string none;
    return org == nullptr ? none : org->name;
}

const std::string& TitleOf(const KEYRECORD* key) {
    static const std::string none;
    return key == nullptr ? none : key->title;
}

}  // namespace

// Only the first two pieces have a blank put between them; the fifth, the verb, must bring its own
// leading space.
std::string ReferenceMatchText(const std::string (&p)[9]) {
    return qmcommon::Format("The %s %s%s%s%s the %s in the Reference Article of this Section.%s%s%s", p[0], p[1], p[2],
                            p[3], p[4], p[5], p[6], p[7], p[8]);
}

// Scores 0 when both agree, 1 when only the title differs, 2 when only the organization differs
// and 3 when both do. An equal organization therefore outweighs an equal title.
int ReferenceDifference(const RefPair& candidate, const KEYRECORD* articleKey, const ORGRECORD* articleOrg) {
    int difference = 3;
    if (TitleOf(candidate.key) == TitleOf(articleKey)) difference = 2;
    if (NameOf(candidate.organization) == NameOf(articleOrg)) difference -= 2;
    return difference;
}

RidCheckState::RidCheckState(std::vector<RefPair> candidates, int shown, const KEYRECORD* articleKey,
                             const ORGRECORD* articleOrg, std::string listName, int source)
    : candidates_(std::move(candidates)),
      shown_(std::clamp(shown, 0, std::max(0, static_cast<int>(candidates_.size()) - 1))),
      articleKey_(articleKey),
      articleOrg_(articleOrg),
      listName_(std::move(listName)),
      source_(source) {}

std::string RidCheckState::Caption() const {
    std::string caption = articleKey_ != nullptr ? articleKey_->key : Current().key->key;
    if (Count() >= 2) caption += qmcommon::Format(" (%d Occurences in Master)", Count());
    return caption;
}

std::string RidCheckState::MasterGroup() const {
    std::string name = source_ == kSourceSupplemental ? "Supplemental Reference List"
                       : source_ == kSourceChosen     ? "Selected Reference List"
                                                      : listName_;
    // Names that already say what kind of list they are stay unchanged; a list named "X" becomes
    // "Reference in X Master Reference List:".
    if (name.find("Reference List") == std::string::npos && name.find("Reference Ledger") == std::string::npos)
        name += " Master Reference List";
    return "Reference in " + name + ":";
}

std::string RidCheckState::SectionGroup() const { return "Reference in this Section:"; }
std::string RidCheckState::MasterOrganization() const { return NameOf(Current().organization); }
std::string RidCheckState::MasterTitle() const { return TitleOf(Current().key); }
std::string RidCheckState::SectionOrganization() const { return NameOf(articleOrg_); }
std::string RidCheckState::SectionTitle() const { return TitleOf(articleKey_); }
bool RidCheckState::TitleDiffers() const { return MasterTitle() != SectionTitle(); }
bool RidCheckState::OrganizationDiffers() const { return MasterOrganization() != SectionOrganization(); }

// With only the title differing, this reads "The Master Reference Title shown differs from the
// Reference Title in the Reference Article of this Section."
std::string RidCheckState::Explanation() const {
    const bool title = TitleDiffers();
    const bool org = OrganizationDiffers();
    const std::string part = std::string("Reference ") + (title && org ? "Title and Organization"
                                                          : title      ? "Title"
                                                          : org        ? "Organization"
                                                                       : "Title and Organization");
    const std::string verb = !title && !org ? " shown match"
                             : title && org ? " shown differ from"
                                            : " shown differs from";
    std::string more;
    if (Count() >= 2) {
        const std::string key =
            Current().key != nullptr ? Current().key->key : std::string("this Reference Identifier");
        more = "  Scroll to see other occurrences of " + key + ".";
    }
    return ReferenceMatchText({"Master", part, "", "", verb, part, more, "", ""});
}

void RidCheckState::OnScroll(int code, int position) {
    // The code indexes the table below, so values outside 0 to 7 are dropped. Thumb tracking is
    // ignored, and the shown reference changes once the thumb is released.
    if (code < 0 || code > kBottom || code == kThumbTrack) return;
    const int last = Count() - 1;
    // Line up, line down, page up, page down, thumb position, (track), top, bottom.
    const int target[] = {shown_ - 1, shown_ + 1, 0, last, position, shown_, 0, last};
    // With three candidates and index 2 shown, line down aims at 3 and is held at 2.
    shown_ = std::clamp(target[code], 0, std::max(0, last));
}

// With neither box ticked the flags are 0; CompareWithArticle passes them on to
// UpdateArticleReference.
void RidCheckState::OnYes(bool updateTitle, bool updateOrganization) {
    flags_ = (updateTitle ? kUpdateTitle : 0) | (updateOrganization ? kUpdateOrganization : 0);
}

void SetRidCheckRunner(std::function<int(RidCheckState&)> runner) { Runner() = std::move(runner); }

// Without an installed runner the answer is Cancel, which leaves the article untouched.
int RunRidCheck(RidCheckState& state) { return Runner() ? Runner()(state) : win::IDCANCEL; }

}  // namespace editor::view
