#pragma once
// What the Check Reference difference dialog (25245) shows and hands back, without its
// window: the candidates of the checking list beside the section's own entry, the one
// shown, which parts differ and the texts of its labels. The Qt layer's dialog shows it.
#include <functional>
#include <string>
#include <vector>

#include "editor/core/reference_list.h"

namespace editor::view {

// Where the candidates came from.
constexpr int kSourceChecking = 0;
constexpr int kSourceSupplemental = 1;
constexpr int kSourceChosen = -1;

// The text of string 201 "The %s %s%s%s%s the %s in the Reference Article of this
// Section.%s%s%s" formatted with its nine texts.
std::string ReferenceMatchText(const std::string (&parts)[9]);

// 0 both equal, 1 only the title differs, 2 only the organization, 3 both (exact
// comparisons; a missing text counts as empty).
int ReferenceDifference(const RefPair& candidate, const KEYRECORD* articleKey, const ORGRECORD* articleOrg);

class RidCheckState {
public:
    static constexpr int kUpdateTitle = 1;
    static constexpr int kUpdateOrganization = 2;

    RidCheckState(std::vector<RefPair> candidates, int shown, const KEYRECORD* articleKey, const ORGRECORD* articleOrg,
                  std::string listName, int source);

    std::string Caption() const;
    std::string MasterGroup() const;   // 4006
    std::string SectionGroup() const;  // 4007
    std::string MasterOrganization() const;
    std::string MasterTitle() const;
    std::string SectionOrganization() const;
    std::string SectionTitle() const;
    std::string Explanation() const;  // 4040
    bool TitleDiffers() const;
    bool OrganizationDiffers() const;
    bool YesEnabled() const { return TitleDiffers() || OrganizationDiffers(); }
    bool ScrollShown() const { return candidates_.size() >= 2; }
    int Count() const { return static_cast<int>(candidates_.size()); }
    int Shown() const { return shown_; }
    // A scroll bar code (0 line up, 1 line down, 2 page up, 3 page down, 4 thumb
    // position, 6 top, 7 bottom) moves the candidate shown; others change nothing.
    void OnScroll(int code, int position);
    // Yes with the boxes as ticked: the index shown and the update flags are handed back.
    void OnYes(bool updateTitle, bool updateOrganization);
    int Flags() const { return flags_; }

private:
    const RefPair& Current() const { return candidates_[static_cast<std::size_t>(shown_)]; }

    std::vector<RefPair> candidates_;
    int shown_ = 0;
    const KEYRECORD* articleKey_;
    const ORGRECORD* articleOrg_;
    std::string listName_;
    int source_;
    int flags_ = 0;
};

// The Qt layer's dialog: shows the state modally and returns IDOK (Yes) or IDCANCEL (No).
void SetRidCheckRunner(std::function<int(RidCheckState&)> runner);
// Through the installed runner; IDCANCEL without one.
int RunRidCheck(RidCheckState& state);

}  // namespace editor::view
