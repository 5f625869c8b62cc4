/*
 * Keeps the settings in a function-local static, built on the first call.
 */
#include "explorer/base/MainWindowSettings.h"

#include "explorer/base/ModuleState.h"

namespace MainWindow {

MainWindowSettings& Settings() {
    static ModuleState<MainWindowSettings> settings;
    return *settings;
}

}  // namespace MainWindow
