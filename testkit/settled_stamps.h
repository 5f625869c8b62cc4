#pragma once
// While one lives, the layer's read caches trust every stamp at once, so a test sees files
// and folders kept after their first read without waiting for the clock.
#include <cstdint>

#include "platform/read_cache.h"

namespace testkit {

class StampsSettledAtOnce {
public:
    StampsSettledAtOnce() : previous_(win::SetSettleMargin(0)) {}
    ~StampsSettledAtOnce() { win::SetSettleMargin(previous_); }
    StampsSettledAtOnce(const StampsSettledAtOnce&) = delete;
    StampsSettledAtOnce& operator=(const StampsSettledAtOnce&) = delete;

private:
    std::int64_t previous_;
};

}  // namespace testkit
