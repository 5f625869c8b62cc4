/*
 * Writes a START and an END line per test case with the output offset at each, so a reader can cut
 * the output into cases. Each line is flushed at once, so a case that crashes still leaves its
 * START.
 */
#include "testkit/case_results.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace testkit {

namespace {

// Where the output stands, with everything written so far on its way there.
long long OutputOffset() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    // Seeking to the end also counts what child processes wrote to the same file; on a pipe the
    // seek fails and gives -1.
    return static_cast<long long>(::lseek(1, 0, SEEK_END));
}

std::string FullName(const ::testing::TestInfo& info) {
    return std::string(info.test_suite_name()) + "." + info.name();
}

}  // namespace

CaseResults::CaseResults(std::FILE* results, std::function<bool()> homeUntouched)
    : results_(results), homeUntouched_(std::move(homeUntouched)) {}

void CaseResults::OnTestStart(const ::testing::TestInfo& info) {
    std::fprintf(results_, "START\t%s\t%lld\n", FullName(info).c_str(), OutputOffset());
    std::fflush(results_);
}

void CaseResults::OnTestEnd(const ::testing::TestInfo& info) {
    // Called before the outcome is looked at, so the trap is checked for failed and skipped cases
    // too.
    const bool home = homeUntouched_();
    const ::testing::TestResult& result = *info.result();
    const char* outcome = !home || result.Failed() ? "FAIL" : result.Skipped() ? "SKIP" : "PASS";
    std::fprintf(results_, "END\t%s\t%s\t%lld\n", FullName(info).c_str(), outcome, OutputOffset());
    std::fflush(results_);
}

void RecordCaseResults(std::function<bool()> homeUntouched) {
    const char* path = std::getenv("QM_TEST_RESULTS");
    if (path == nullptr || *path == '\0') return;
    // Opened before unsetenv, which may invalidate path; the "e" closes the file in programs
    // started later.
    std::FILE* results = std::fopen(path, "ae");
    // Programs the cases start (this executable again among them) record nothing here.
    ::unsetenv("QM_TEST_RESULTS");
    if (results == nullptr) return;
    ::testing::UnitTest::GetInstance()->listeners().Append(new CaseResults(results, std::move(homeUntouched)));
}

}  // namespace testkit
