#pragma once
// The window a dialog of the view is worked in, installed by the Qt layer; without one the
// dialog runs as the platform shows a form. One per dialog kind, dropped as a test case
// starts and ends.
#include <functional>

#include "platform/state.h"

namespace editor::view {

template <class Signature>
std::function<Signature>& DialogRunner() {
    static std::function<Signature> runner;
    static const bool registered = [] {
        win::RegisterModuleStateReset([] { runner = nullptr; });
        return true;
    }();
    (void)registered;
    return runner;
}

}  // namespace editor::view
