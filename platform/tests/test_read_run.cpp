// Read runs: within one, what the caches took at their first use in the run is trusted
// (another program's change is seen after the run, or once the layer started a program),
// while the layer's own changes are seen at once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/find.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/profile.h"
#include "platform/read_cache.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"
#include "testkit/settled_stamps.h"

namespace {

namespace fs = std::filesystem;
using testkit::Sandbox;

// Gives each test its own drive C, so files and listings of one test cannot show up in another.
class ReadRuns : public ::testing::Test {
protected:
    testkit::Sandbox box;
    testkit::StampsSettledAtOnce settled;
    fs::path Drive() const { return box.DriveFolder('C'); }
};

// Moves a file's or folder's change time a second on, as the clock would show a later change.
void ReadRunStampLater(const fs::path& path) {
    // Two writes close together may get the same stamp; a full second makes the change plain to a
    // comparison of stamps.
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(1));
}

// The default 0 is none of the values the tests write, so a missing file or entry cannot pass for
// one.
unsigned ReadKey(const char* file) { return win::GetPrivateProfileInt("Main", "A", 0, file); }

TEST_F(ReadRuns, ASettingsFileIsStampedOnceARunAndOwnWritesAreSeen) {
    const fs::path host = Drive() / "run.ini";
    Sandbox::WriteHost(host, "[Main]\r\nA=1\r\n");
    {
        // The run lasts as long as this object, so the inner braces mark where it ends.
        const win::ReadRun run;
        EXPECT_EQ(1u, ReadKey("C:\\run.ini"));
        // Both the length and the stamp of the file change, so still reading 1 below can only come
        // from the cache.
        Sandbox::WriteHost(host, "[Main]\r\nA=22\r\n");
        ReadRunStampLater(host);
        EXPECT_EQ(1u, ReadKey("C:\\run.ini")) << "another program's change waits for the run's end";
        // This write makes the run take up the file's new state, 3; the foreign 444 that follows
        // has to wait again.
        ASSERT_EQ(win::TRUE, win::WritePrivateProfileString("Main", "A", "3", "C:\\run.ini"));
        EXPECT_EQ(3u, ReadKey("C:\\run.ini")) << "the run's own write is read back";
        Sandbox::WriteHost(host, "[Main]\r\nA=444\r\n");
        ReadRunStampLater(host);
        EXPECT_EQ(3u, ReadKey("C:\\run.ini"));
    }
    EXPECT_EQ(444u, ReadKey("C:\\run.ini"));
}

TEST_F(ReadRuns, AFolderIsListedOnceARunAndFollowsOwnChanges) {
    const fs::path folder = Drive() / "Run";
    Sandbox::WriteHost(folder / "a.txt", "a");
    {
        const win::ReadRun run;
        // This first lookup takes the folder's listing, which turns RUN\A.TXT into the names on
        // disk.
        EXPECT_EQ(folder / "a.txt", win::HostPath("C:\\RUN\\A.TXT"));
        Sandbox::WriteHost(folder / "Theirs.txt", "b");
        ReadRunStampLater(folder);
        // The file exists on disk but not in the listing taken earlier, so its name comes back as
        // it was asked for.
        EXPECT_EQ(folder / "THEIRS.TXT", win::HostPath("C:\\RUN\\THEIRS.TXT"));
        // The search must answer from the same listing, so it too leaves out Theirs.txt.
        EXPECT_EQ((std::vector<std::string>{"a.txt"}), [] {
            std::vector<std::string> names;
            win::WIN32_FIND_DATA data{};
            win::HANDLE h = win::FindFirstFile("C:\\Run\\*.txt", &data);
            if (h == win::INVALID_HANDLE_VALUE) return names;
            do names.emplace_back(data.cFileName);
            while (win::FindNextFile(h, &data));
            win::FindClose(h);
            return names;
        }());
        // The layer's own move is entered at once: the new name is found in its true case, and the
        // old one no longer matches anything.
        ASSERT_EQ(win::TRUE, win::MoveFile("C:\\RUN\\A.TXT", "C:\\Run\\Mine.txt"));
        EXPECT_EQ(folder / "Mine.txt", win::HostPath("C:\\RUN\\MINE.TXT"));
        EXPECT_EQ(folder / "A.TXT", win::HostPath("C:\\RUN\\A.TXT"));
        ASSERT_EQ(win::TRUE, win::CreateDirectory("C:\\Run\\Sub", nullptr));
        EXPECT_EQ(folder / "Sub" / "x.txt", win::HostPath("C:\\RUN\\SUB\\x.txt"));
    }
    // With the run over, the later stamp is noticed and the foreign file is found as well.
    EXPECT_EQ(folder / "Theirs.txt", win::HostPath("C:\\RUN\\THEIRS.TXT"));
    EXPECT_EQ(folder / "Mine.txt", win::HostPath("C:\\RUN\\MINE.TXT"));
}

TEST_F(ReadRuns, WhatAProgramStartedInTheRunWroteIsSeenOnceItEnds) {
    const fs::path folder = Drive() / "Out";
    Sandbox::WriteHost(folder / "a.txt", "a");
    ScopedEnv env;
    env.Set("QM_ECHO_OUT", (folder / "Echo.txt").string());
    // This run lasts to the end of the test, so the last lookup is still inside it.
    const win::ReadRun run;
    // Takes the listing before the program writes, so that the last lookup has something outdated
    // to replace.
    EXPECT_EQ(folder / "ECHO.TXT", win::HostPath("C:\\OUT\\ECHO.TXT"));
    const win::HANDLE child = win::StartHostProgram(testkit::TestProgramFolder() / "echo_args", {});
    ASSERT_NE(0u, child);
    // The file is certain to be there only once the program has ended.
    ASSERT_EQ(win::WAIT_OBJECT_0, win::WaitForSingleObject(child, 60000));
    win::CloseHandle(child);
    ReadRunStampLater(folder);
    EXPECT_EQ(folder / "Echo.txt", win::HostPath("C:\\OUT\\ECHO.TXT"));
}

TEST_F(ReadRuns, AFolderFoundByItsFoldedNameGivesWayToAnExactOneMadeOutside) {
    Sandbox::WriteHost(Drive() / "Jobs" / "x.txt", "x");
    EXPECT_EQ(Drive() / "Jobs" / "x.txt", win::HostPath("C:\\JOBS\\x.txt"));
    // The host tells Jobs and JOBS apart, so this makes a second folder; no run is open, so the
    // drive's later stamp is noticed and the exact name wins.
    Sandbox::WriteHost(Drive() / "JOBS" / "x.txt", "y");
    ReadRunStampLater(Drive());
    EXPECT_EQ(Drive() / "JOBS" / "x.txt", win::HostPath("C:\\JOBS\\x.txt"));
}

}  // namespace
