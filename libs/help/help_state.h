#pragma once
// The library's state, one per process, from the first call until the library unloads
// (reset between tests through the platform's state reset).
#include <cstdint>
#include <set>
#include <string>

namespace qmhelp {

// The caller window -1: help called with no window.
constexpr uint32_t kNoCallerWindow = 0xFFFFFFFFu;

// The window calls are made with: the caller's, -1 standing for none (0).
inline uint32_t EngineWindow(uint32_t caller) { return caller == kNoCallerWindow ? 0 : caller; }

struct HelpState {
    uint32_t callerWindow = 0;  // as last passed, 0xFFFFFFFF (-1) included
    int32_t useBrowser = 0;     // bUseIECOM, as last passed
    std::set<std::string> probedUrls;
    std::set<std::string> noServerUrls;
};

HelpState& State();

}  // namespace qmhelp
