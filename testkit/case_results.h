#pragma once
// When a test executable runs a whole suite for the test runner (testkit/test_runner.cpp),
// it records where each case's output begins and ends and how the case ended, one line
// per event, so that each case keeps a CTest result of its own.
#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

namespace testkit {

class CaseResults : public ::testing::EmptyTestEventListener {
public:
    // `results` gets the lines; `homeUntouched` checks (and empties) the home trap after
    // each case, so a case that wrote outside its sandbox fails by name.
    CaseResults(std::FILE* results, std::function<bool()> homeUntouched);

    void OnTestStart(const ::testing::TestInfo& info) override;
    void OnTestEnd(const ::testing::TestInfo& info) override;

private:
    std::FILE* results_;
    std::function<bool()> homeUntouched_;
};

// Installs the recorder when QM_TEST_RESULTS names a file.
void RecordCaseResults(std::function<bool()> homeUntouched);

}  // namespace testkit
