#pragma once
// The common dialogs and the progress window drawn in Qt, run on the GUI thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui.h"

class QWidget;

namespace ui {

std::optional<FileChoice> RunFileDialog(const FileRequest& request, bool save);
std::optional<std::string> RunFolderDialog(const FolderRequest& request);
std::optional<FontChoice> RunFontDialog(const FontRequest& request);
std::optional<ColorChoice> RunColorDialog(const ColorRequest& request);
std::optional<PrintSetup> RunPrintDialog(const PrintRequest& request, const std::vector<std::string>& printers);
std::unique_ptr<ProgressView> OpenQtProgress(const ProgressLayout& layout, const std::string& caption, QWidget* owner);

}  // namespace ui
