#pragma once
// One QApplication for a test executable, made inside a sandbox so that Qt and fontconfig
// see the sandbox's home and XDG folders; `install` runs once the application exists.
// Header-only, so the test kit itself links no Qt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSize>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "testkit/offscreen_screen.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace testkit {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    // A screen size given: the offscreen platform shows one screen of that size.
    explicit QtApplicationEnvironment(std::function<void()> install, QSize screen = {})
        : install_(std::move(install)), screen_(screen) {}
    void SetUp() override {
        sandbox_ = std::make_unique<Sandbox>();
        ScopedEnv platform;
        const char* named = std::getenv("QT_QPA_PLATFORM");
        if (screen_.isValid() && named != nullptr && std::string(named) == "offscreen")
            platform.Set("QT_QPA_PLATFORM", OffscreenScreen(sandbox_->Root(), screen_.width(), screen_.height()));
        app_ = std::make_unique<QApplication>(argc_, argv_);
        install_();
    }
    void TearDown() override {
        app_.reset();
        sandbox_.reset();
    }

private:
    std::function<void()> install_;
    QSize screen_;
    int argc_ = 1;
    char name_[16] = "qt_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<Sandbox> sandbox_;
    std::unique_ptr<QApplication> app_;
};

}  // namespace testkit
