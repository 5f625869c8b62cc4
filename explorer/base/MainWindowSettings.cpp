#include "explorer/base/MainWindowSettings.h"

namespace MainWindow {

MainWindowSettings& Settings() {
    static MainWindowSettings settings;
    return settings;
}

}  // namespace MainWindow
