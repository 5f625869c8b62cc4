#pragma once
// Release processing of a master in one pass with a progress window: the write test of
// its folder, the pull table, the master tables of contents, the reference lists and the
// submittal-format marks, each step as the caller chose it.
#include <cstdint>

#include "platform/win_types.h"

namespace qmprep {

struct ReleaseSteps {
    bool toc = false;
    bool scope = false;
    bool pullTable = false;
    bool referenceList = false;
    bool locationList = false;
    bool isMaster = true;
    int32_t subType = -1;  // 1 new marks, 0 old marks, -1 none
};

// 1 done, 2 after a cancel, 0 when the folder refuses files or without memory.
int32_t ReleaseMaster(win::HWND owner, const char* path, const char* master, const ReleaseSteps& steps,
                      uint32_t option);

}  // namespace qmprep
