// The per-user single-instance claim: the first holder, a later instance's request that
// the holder answers at once (also before it says what a request does), a claim whose
// holder never answers, and a claim freed by its holder.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/instance.h"
#include "testkit/sandbox.h"

namespace {

TEST(SingleInstance, LaterInstanceAsksTheHolderWhichAnswers) {
    testkit::Sandbox box;
    win::SingleInstance first("Probe");
    ASSERT_TRUE(first.Claimed());
    std::atomic<int> activated = 0;
    first.OnActivate([&] { ++activated; });
    win::SingleInstance later("Probe");
    EXPECT_FALSE(later.Claimed());
    EXPECT_TRUE(later.ActivateRunning());
    EXPECT_EQ(activated, 1);
}

TEST(SingleInstance, HolderStillStartingAnswersAndCarriesTheRequestOutOnceItCan) {
    testkit::Sandbox box;
    win::SingleInstance first("Probe");
    ASSERT_TRUE(first.Claimed());
    win::SingleInstance later("Probe");
    EXPECT_TRUE(later.ActivateRunning());
    EXPECT_TRUE(later.ActivateRunning());
    int activated = 0;
    first.OnActivate([&] { ++activated; });
    EXPECT_EQ(activated, 1);
}

// A holder that hangs: the claim is held and the socket listens, but nothing answers.
TEST(SingleInstance, HolderThatDoesNotAnswerLeavesTheLaterOneAlone) {
    testkit::Sandbox box;
    const std::string folder = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/Quillmark";
    std::filesystem::create_directories(folder);
    const int lock = ::open((folder + "/Probe.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = folder + "/Probe.sock";
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listening, 4), 0);

    win::SingleInstance later("Probe");
    EXPECT_FALSE(later.Claimed());
    EXPECT_FALSE(later.ActivateRunning());
    ::close(listening);
    ::close(lock);
}

TEST(SingleInstance, ClaimIsFreeOnceItsHolderIsGone) {
    testkit::Sandbox box;
    { win::SingleInstance first("Probe"); }
    win::SingleInstance next("Probe");
    EXPECT_TRUE(next.Claimed());
}

}  // namespace
