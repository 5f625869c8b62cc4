#pragma once
// One QApplication for a test executable, made inside a sandbox so that Qt and fontconfig
// see the sandbox's home and XDG folders; `install` runs once the application exists.
// Header-only, so the test kit itself links no Qt.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <memory>
#include <utility>

#include "testkit/sandbox.h"

namespace testkit {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    explicit QtApplicationEnvironment(std::function<void()> install) : install_(std::move(install)) {}
    void SetUp() override {
        sandbox_ = std::make_unique<Sandbox>();
        app_ = std::make_unique<QApplication>(argc_, argv_);
        install_();
    }
    void TearDown() override {
        app_.reset();
        sandbox_.reset();
    }

private:
    std::function<void()> install_;
    int argc_ = 1;
    char name_[16] = "qt_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<Sandbox> sandbox_;
    std::unique_ptr<QApplication> app_;
};

}  // namespace testkit
