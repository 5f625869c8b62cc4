// The per-user single-instance claim: the first holder, a later instance's request that
// the holder answers, a holder that does not answer, and a claim freed by its holder.
#include <poll.h>

#include <thread>

#include <gtest/gtest.h>

#include "platform/instance.h"
#include "testkit/sandbox.h"

namespace {

TEST(SingleInstance, LaterInstanceAsksTheHolderWhichAnswers) {
    testkit::Sandbox box;
    win::SingleInstance first("Probe");
    ASSERT_TRUE(first.Claimed());
    ASSERT_GE(first.ListenSocket(), 0);
    bool activated = false;
    std::thread holder([&] {
        pollfd p{first.ListenSocket(), POLLIN, 0};
        if (::poll(&p, 1, 5000) == 1) first.Serve([&] { activated = true; });
    });
    win::SingleInstance later("Probe");
    EXPECT_FALSE(later.Claimed());
    EXPECT_TRUE(later.ActivateRunning());
    holder.join();
    EXPECT_TRUE(activated);
}

TEST(SingleInstance, HolderThatDoesNotAnswerLeavesTheLaterOneAlone) {
    testkit::Sandbox box;
    win::SingleInstance first("Probe");
    win::SingleInstance later("Probe");
    EXPECT_FALSE(later.ActivateRunning());
}

TEST(SingleInstance, ClaimIsFreeOnceItsHolderIsGone) {
    testkit::Sandbox box;
    { win::SingleInstance first("Probe"); }
    win::SingleInstance next("Probe");
    EXPECT_TRUE(next.Claimed());
}

}  // namespace
