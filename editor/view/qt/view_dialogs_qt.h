#pragma once
// The view's Go To Page and Specifier Notes dialogs on Qt.
namespace editor::view {

// Installs the Qt dialogs as the runners of CGoTo and CClipView (once; later calls do
// nothing).
void RegisterViewDialogs();

}  // namespace editor::view
