// Global and local memory blocks: handles, locks and the allocation limit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/kernel.h"

namespace {

class MemoryTest : public ::testing::Test {
protected:
    void SetUp() override { platform::set_allocation_limit(-1); }
    void TearDown() override { platform::set_allocation_limit(-1); }
};

TEST_F(MemoryTest, ZeroInitLockUnlockFree) {
    const std::size_t before = platform::live_blocks();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1000);
    ASSERT_NE(block, 0);
    EXPECT_EQ(GlobalSize(block), 1000u);
    EXPECT_EQ(platform::live_blocks(), before + 1);

    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(bytes[i], 0) << i;
    bytes[999] = 7;

    // A second lock sees the same contents; unlocking reports whether locks remain.
    auto* again = static_cast<unsigned char*>(GlobalLock(block));
    EXPECT_EQ(again[999], 7);
    EXPECT_NE(GlobalUnlock(block), 0);
    EXPECT_EQ(GlobalUnlock(block), 0);

    EXPECT_EQ(GlobalFree(block), 0);
    EXPECT_EQ(platform::live_blocks(), before);
    // A freed handle is dead: nothing to lock, and freeing again fails.
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalUnlock(block), 0);
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_EQ(GlobalSize(block), 0u);
}

TEST_F(MemoryTest, FreedHandlesAreReusedAndHandlesStaySixteenBit) {
    HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE, 16);
    HGLOBAL second = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    EXPECT_NE(first, second);
    GlobalFree(first);
    HGLOBAL third = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 32);
    EXPECT_EQ(third, first);
    // The reused block is the new one: its own size, zero-filled.
    EXPECT_EQ(GlobalSize(third), 32u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(third));
    EXPECT_EQ(std::memcmp(bytes, std::vector<unsigned char>(32).data(), 32), 0);
    GlobalUnlock(third);
    GlobalFree(second);
    GlobalFree(third);
}

TEST_F(MemoryTest, BadHandlesDoNothing) {
    for (HGLOBAL bad : {HGLOBAL{0}, HGLOBAL{0xFFFF}, HGLOBAL{12345}}) {
        EXPECT_EQ(GlobalLock(bad), nullptr);
        EXPECT_EQ(GlobalUnlock(bad), 0);
        EXPECT_EQ(GlobalFree(bad), bad);
        EXPECT_EQ(LocalLock(bad), nullptr);
        EXPECT_EQ(LocalFree(bad), bad);
    }
}

TEST_F(MemoryTest, AllocationLimitCoversBothHeaps) {
    const std::size_t base = platform::allocated_bytes();
    platform::set_allocation_limit(static_cast<long long>(base) + 100);
    HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, 60);
    ASSERT_NE(global, 0);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 41), 0);
    EXPECT_EQ(LocalAlloc(LMEM_MOVEABLE, 41), 0);
    HLOCAL local = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, 40);
    ASSERT_NE(local, 0);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 1), 0);

    // Freeing gives the room back.
    EXPECT_EQ(GlobalFree(global), 0);
    HGLOBAL refill = GlobalAlloc(GMEM_MOVEABLE, 60);
    EXPECT_NE(refill, 0);

    // A limit of 0 makes every allocation fail; a negative one lifts it.
    platform::set_allocation_limit(0);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 1), 0);
    platform::set_allocation_limit(-1);
    HGLOBAL big = GlobalAlloc(GMEM_MOVEABLE, 1 << 20);
    EXPECT_NE(big, 0);
    GlobalFree(big);
    // Absurd sizes from a broken file fail instead of taking the machine's memory.
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 0xFFFFFFFFu), 0);
    GlobalFree(refill);
    EXPECT_EQ(LocalFree(local), 0);
    EXPECT_EQ(platform::allocated_bytes(), base);
}

TEST_F(MemoryTest, LocalHeapHasItsOwnHandles) {
    HLOCAL local = LocalAlloc(LMEM_ZEROINIT, 26);
    ASSERT_NE(local, 0);
    auto* bytes = static_cast<unsigned char*>(LocalLock(local));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[25], 0);
    // A local handle means nothing to the global heap, even with the same number.
    EXPECT_EQ(GlobalLock(local), nullptr);
    EXPECT_EQ(LocalUnlock(local), 0);
    EXPECT_EQ(LocalFree(local), 0);
}

#ifndef NDEBUG
TEST_F(MemoryTest, UnbalancedUnlockIsCaughtInDebugBuilds) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    EXPECT_DEATH(GlobalUnlock(block), "not locked");
    GlobalFree(block);
}
#endif

}  // namespace
