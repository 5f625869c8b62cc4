/*
 * Compares output byte for byte and turns a mismatch into a readable test failure. MatchesGolden
 * reads the golden file and, unless it matches or is to be rewritten, leaves the report to
 * SameBytes, which finds the first differing offset, cuts out the line around it on both sides and
 * escapes it. The update flag is shared by the whole process, so it must be set before the
 * comparisons it should affect.
 */
#include "testkit/golden.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace testkit {

namespace {

// The ok flag tells a missing file from an empty one, since both give empty text.
std::string ReadAll(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

// The line (ended by LF) that holds byte `at`, and its number from 1.
std::string LineAt(std::string_view text, std::size_t at, std::size_t& number) {
    std::size_t begin = 0;
    if (at > 0) {
        std::size_t newline = text.rfind('\n', at - 1);
        begin = newline == std::string_view::npos ? 0 : newline + 1;
    }
    std::size_t end = text.find('\n', at);
    end = end == std::string_view::npos ? text.size() : end + 1;
    number = 1;
    for (std::size_t i = 0; i < begin; ++i) number += text[i] == '\n';
    return std::string(text.substr(begin, end - begin));
}

bool& UpdateFlag() {
    static bool update = false;
    return update;
}

}  // namespace

void SetGoldenUpdate(bool update) { UpdateFlag() = update; }
bool GoldenUpdate() { return UpdateFlag(); }

std::string Visible(std::string_view bytes) {
    std::string out;
    // Unsigned, so bytes from 0x80 up print as two hex digits. A backslash is doubled to keep
    // literal text apart from an escape.
    for (unsigned char c : bytes) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\0') out += "\\0";
        else if (c == '\\') out += "\\\\";
        else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

::testing::AssertionResult SameBytes(std::string_view expected, std::string_view actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    std::size_t lineE = 0, lineA = 0;
    std::string e = LineAt(expected, std::min(at, expected.size()), lineE);
    std::string a = LineAt(actual, std::min(at, actual.size()), lineA);
    return ::testing::AssertionFailure() << "bytes differ at offset " << at << " (expected " << expected.size()
                                         << " bytes, got " << actual.size() << ")\n"
                                         << "  expected line " << lineE << ": " << Visible(e) << "\n"
                                         << "  actual   line " << lineA << ": " << Visible(a);
}

::testing::AssertionResult MatchesGolden(const std::filesystem::path& golden, std::string_view actual) {
    bool ok = false;
    std::string expected = ReadAll(golden, ok);
    if (ok && expected == actual) return ::testing::AssertionSuccess();
    if (GoldenUpdate()) {
        std::filesystem::create_directories(golden.parent_path());
        std::ofstream out(golden, std::ios::binary);
        out.write(actual.data(), static_cast<std::streamsize>(actual.size()));
        // Closing flushes the data, so a failed write shows in the stream state tested below.
        out.close();
        return ::testing::AssertionFailure()
               << (out ? "golden file rewritten (QM_UPDATE_GOLDEN=1): " : "golden file could not be rewritten: ")
               << golden.string() << " (" << actual.size() << " bytes); run again without it to check";
    }
    if (!ok) return ::testing::AssertionFailure() << "golden file missing: " << golden;
    auto result = SameBytes(expected, actual);
    result << "\n  golden file: " << golden.string();
    return result;
}

std::filesystem::path SourcePath(std::string_view relative) {
    const char* src = std::getenv("QM_SOURCE_DIR");
    return std::filesystem::path(src != nullptr ? src : ".") / std::string(relative);
}

}  // namespace testkit
