#pragma once
// One QApplication for the support tests' executable, however many of its sources show forms.
#include <gtest/gtest.h>

#include "testkit/qt_environment.h"

namespace support_test {

inline ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new testkit::QtApplicationEnvironment([] {}));

}  // namespace support_test
