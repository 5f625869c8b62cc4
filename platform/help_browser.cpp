/*
 * Holds one replaceable factory for the process behind a mutex and makes browsers through it.
 */
#include "platform/help_browser.h"

#include <mutex>

namespace ui {

namespace {

struct Factory {
    std::mutex lock;
    HelpBrowserFactory make;
};

Factory& TheFactory() {
    static Factory factory;
    return factory;
}

}  // namespace

HelpBrowserFactory SetHelpBrowserFactory(HelpBrowserFactory factory) {
    std::lock_guard guard(TheFactory().lock);
    std::swap(TheFactory().make, factory);
    return factory;
}

std::unique_ptr<HelpBrowser> MakeHelpBrowser(HelpRole role) {
    HelpBrowserFactory make;
    {
        std::lock_guard guard(TheFactory().lock);
        // Copied so that the factory runs with the lock free and may itself call
        // SetHelpBrowserFactory.
        make = TheFactory().make;
    }
    return make ? make(role) : nullptr;
}

}  // namespace ui
