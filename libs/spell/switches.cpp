/*
 * Pairs six settings value names with the bool members of Switches through member pointers; the
 * int minSuggestDepth has no entry.
 */
#include "libs/spell/switches.h"

namespace ssce {

const SwitchName kSwitchNames[6] = {
    {"CaseSensitive", &Switches::caseSensitive},        {"IgnoreAllCapsWords", &Switches::ignoreAllCaps},
    {"IgnoreNonAlphaWords", &Switches::ignoreNonAlpha}, {"SuggestSplitWords", &Switches::suggestSplit},
    {"PhoneticSuggestions", &Switches::phonetic},       {"IgnoreDomainNames", &Switches::ignoreDomainNames},
};

}  // namespace ssce
