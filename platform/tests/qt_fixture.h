#pragma once
// The platform tests' one QApplication, with the Qt event loop and clipboard installed;
// registered once, however many sources include it.
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_window.h"
#include "testkit/qt_environment.h"

namespace platformtest {

inline ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new testkit::QtApplicationEnvironment([] {
        ui::InstallQtEventLoop();
        ui::InstallQtClipboard();
    }));

}  // namespace platformtest
