#pragma once
// A form's picture kept as a build artefact: QM_SCREENSHOT_DIR/<name>.png.
#include <QWidget>
#include <filesystem>
#include <string>

namespace sections_test {

inline bool SaveScreenshot(QWidget& form, const std::string& name) {
    form.show();
    const std::filesystem::path folder = QM_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    return form.grab().save(QString::fromStdString((folder / (name + ".png")).string()));
}

}  // namespace sections_test
