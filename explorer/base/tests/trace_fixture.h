#pragma once
// A sandbox for tests of the trace facility: the program folder, the per-user trace
// folders, the settings file, and the trace file read back with dates and times masked.
#include <filesystem>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "explorer/base/DebugTrace.h"
#include "explorer/base/StartupGlobals.h"
#include "platform/paths.h"
#include "testkit/sandbox.h"

namespace tracetest {

namespace fs = std::filesystem;

// The settings section that switches all four entry types on (a missing key is off).
inline const std::string kAllTypes =
    "[WHAT_TRACE_TYPES_TO_CAPTURE]\nCAPTURE_BEG_TRACE_TYPE=1\nCAPTURE_END_TRACE_TYPE=1\nCAPTURE_DATA_TRACE_TYPE="
    "1\nCAPTURE_ERROR_TRACE_TYPE=1\n";

// Lines each ended by CR LF.
inline std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A trace of an earlier test was suspended at its end; its file is gone with it.
        DebugTrace::ResumeTrace();
        fs::create_directories(box.Root() / "program");
        Startup::Globals().sProgramFolder = win::WindowsPath(box.Root() / "program");
    }
    void TearDown() override {
        DebugTrace::SuspendTrace();
        EXPECT_TRUE(box.Ui().Done());
    }

    fs::path TraceFolder() const { return box.Root() / "config" / "Quillmark" / "Trace" / "TraceLogFiles"; }
    fs::path TraceFile() const { return TraceFolder() / "QM_TRACE.TXT"; }
    fs::path SettingsFile() const { return box.Root() / "config" / "Quillmark" / "Trace" / "Trace_Settings.ini"; }
    void WriteSettings(const std::string& ini) const { testkit::Sandbox::WriteHost(SettingsFile(), ini); }
    std::string Trace() const { return testkit::Sandbox::ReadHost(TraceFile()); }

    // The trace file with the values of its "Date: " and "Time: " lines masked.
    std::string MaskedTrace() const {
        std::string text = Trace();
        for (const char* label : {"Date: ", "Time: "}) {
            for (std::size_t at = text.find(label); at != std::string::npos; at = text.find(label, at + 1)) {
                std::size_t from = at + std::string(label).size();
                text.replace(from, text.find("\r\n", from) - from, "<masked>");
            }
        }
        return text;
    }

    // The trace lines: what follows the head (the settings echo ends with the flush
    // interval and one more empty line).
    std::string Body() const {
        const std::string text = Trace();
        std::size_t at = text.find("NUMBER_OF_TRACE_LINES_BEFORE_FLUSHING_BUFFERS_TO_DISK=");
        if (at == std::string::npos) return "<no head>";
        return text.substr(text.find("\r\n\r\n", at) + 4);
    }

    testkit::Sandbox box;
};

}  // namespace tracetest
