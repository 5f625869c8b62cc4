#pragma once
// One QApplication for the platform test executable, made inside a sandbox so that Qt and
// fontconfig see the sandbox's home and XDG folders, with the Qt event loop and clipboard
// installed. Registered once, however many sources include it.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_window.h"
#include "testkit/sandbox.h"

namespace platformtest {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        sandbox_ = std::make_unique<testkit::Sandbox>();
        app_ = std::make_unique<QApplication>(argc_, argv_);
        ui::InstallQtEventLoop();
        ui::InstallQtClipboard();
    }
    void TearDown() override {
        app_.reset();
        sandbox_.reset();
    }

private:
    int argc_ = 1;
    char name_[16] = "platform_qt";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<testkit::Sandbox> sandbox_;
    std::unique_ptr<QApplication> app_;
};

inline ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace platformtest
