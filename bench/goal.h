#pragma once
// A benchmark's goal, printed with its figure: "goal <what>: <figure> (at most <limit>)
// met" or "missed" (or "at least" for a goal from below).
#include <cstdio>
#include <string>

namespace bench {

enum class Bound { AtMost, AtLeast };

inline bool PrintGoal(const std::string& what, double figure, double limit, Bound bound = Bound::AtMost) {
    const bool met = bound == Bound::AtMost ? figure <= limit : figure >= limit;
    std::printf("goal %s: %.2f (%s %.2f) %s\n", what.c_str(), figure, bound == Bound::AtMost ? "at most" : "at least",
                limit, met ? "met" : "missed");
    return met;
}

}  // namespace bench
