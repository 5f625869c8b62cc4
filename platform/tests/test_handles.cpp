// The handle table: an object is found by its handle and kind, and once the handle is closed
// it is neither found nor kept alive by the lookups made before, on this thread or another.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "platform/handles.h"

namespace {

struct Counted : win::HandleObject {
    explicit Counted(int& alive) : alive_(alive) { ++alive_; }
    ~Counted() override { --alive_; }
    int& alive_;
};

TEST(Handles, AClosedHandleIsNotFoundAndItsObjectGoesWithIt) {
    int alive = 0;
    const win::DWORD handle = win::AddHandle(win::HandleKind::GdiObject, std::make_shared<Counted>(alive));
    const win::DWORD other = win::AddHandle(win::HandleKind::GdiObject, std::make_shared<Counted>(alive));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(nullptr, win::FindHandle(win::HandleKind::GdiObject, handle));
        EXPECT_NE(nullptr, win::FindHandle(win::HandleKind::GdiObject, other));
    }
    EXPECT_EQ(nullptr, win::FindHandle(win::HandleKind::DeviceContext, handle));
    std::thread([&] { EXPECT_NE(nullptr, win::FindHandle(win::HandleKind::GdiObject, handle)); }).join();
    EXPECT_TRUE(win::RemoveHandle(win::HandleKind::GdiObject, handle));
    EXPECT_EQ(1, alive);
    EXPECT_EQ(nullptr, win::FindHandle(win::HandleKind::GdiObject, handle));
    EXPECT_NE(nullptr, win::FindHandle(win::HandleKind::GdiObject, other));
    EXPECT_FALSE(win::RemoveHandle(win::HandleKind::GdiObject, handle));
    EXPECT_TRUE(win::RemoveHandle(win::HandleKind::GdiObject, other));
    EXPECT_EQ(0, alive);
}

}  // namespace
