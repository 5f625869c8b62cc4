#pragma once
// Several registry changes made as one: either all of them or, on a failure, none.
#include <optional>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace win {

// One change of RegWriteBatch: a REG_SZ value set in the key a path names (made when
// missing), or, without a text, that key deleted with everything below it (a missing key is
// no error).
struct RegBatchStep {
    std::string subKey;
    std::string name;
    std::optional<std::string> text;
};

// The changes in order under one transaction, as a transacted key would make them (RegCreateKeyTransacted).
LONG RegWriteBatch(HKEY key, const std::vector<RegBatchStep>& steps);

}  // namespace win
