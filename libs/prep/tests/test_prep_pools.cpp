/*
 * Checks the text pools, which hand out memory from chunks kept in one fixed table. A pool is
 * known by the index of its current chunk, and PoolAlloc changes that index when it has to open
 * another chunk. Each chunk remembers the one before it, so resetting or freeing a pool can walk
 * back along the chain. The tests fix the sizes, the zero filling, the moment a pool grows and
 * what happens when the table is full.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/prep/text_pool.h"
#include "platform/ui.h"
#include "testkit/sandbox.h"

namespace {

using namespace qmprep;

class PrepPools : public ::testing::Test {
protected:
    // Some tests create chunks directly in the table, outside the two job pools, so every entry is
    // freed as well. The table outlives a test, and leftovers would shift the indexes the next one
    // expects.
    void TearDown() override {
        FreeJobPools();
        for (int32_t i = 0; i < kChunkTableSize; ++i) FreePoolChunk(i);
    }
    testkit::Sandbox sandbox_;
};

TEST_F(PrepPools, TheJobPoolsHaveTheirFirstSizes) {
    ASSERT_TRUE(CreateJobPools());
    EXPECT_EQ(kJobPoolFirst, Pools().job);
    EXPECT_EQ(kSectionPoolFirst, Pools().section);
    EXPECT_EQ(65536u, ChunkSize(0));
    EXPECT_EQ(196608u, ChunkSize(1));
    FreeJobPools();
    EXPECT_FALSE(ChunkInUse(0));
    EXPECT_FALSE(ChunkInUse(1));
    EXPECT_EQ(-1, Pools().job);
}

TEST_F(PrepPools, AllocationsAreZeroedAndCopiesTerminated) {
    ASSERT_TRUE(CreateJobPools());
    auto* bytes = static_cast<unsigned char*>(PoolAlloc(Pools().job, 16));
    ASSERT_NE(nullptr, bytes);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(0, bytes[i]);
    char* copy = PoolCopyString(Pools().job, "SD-01");
    EXPECT_STREQ("SD-01", copy);
    // 16 bytes and then five letters with their terminator make 22, so nothing is added for
    // alignment.
    EXPECT_EQ(22u, ChunkUsed(0));
    EXPECT_EQ(nullptr, PoolCopyString(Pools().job, nullptr));
}

TEST_F(PrepPools, ARequestThatReachesTheChunkSizeGrowsIntoTheLowestFreeEntryAbove) {
    ASSERT_TRUE(CreateJobPools());
    // Bound by reference, so that the test sees the new index when an allocation moves the pool to
    // another chunk.
    int32_t& job = Pools().job;
    ASSERT_NE(nullptr, PoolAlloc(job, 65000));
    ASSERT_NE(nullptr, PoolAlloc(job, 536));  // 65,536 would be reached: a new chunk
    EXPECT_EQ(2, job);
    EXPECT_EQ(536u, ChunkUsed(2));
    EXPECT_EQ(65536u, ChunkSize(2));
    // A request equal to the chunk size is already too much for it, even in an empty chunk. Entry
    // 2 is taken by then, so the section pool moves to 3.
    ASSERT_NE(nullptr, PoolAlloc(Pools().section, 196608));
    EXPECT_EQ(3, Pools().section);
}

TEST_F(PrepPools, ARequestBeyondAChunkGetsAChunkOfItsOwnSize) {
    ASSERT_TRUE(CreateJobPools());
    const std::string longText(70000, 'x');
    char* copy = PoolCopyString(Pools().job, longText.c_str());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(longText, copy);
    // The copy needs 70,001 bytes with its terminator, and the chunk gets one more.
    EXPECT_EQ(70002u, ChunkSize(Pools().job));  // a request stays below its chunk's size
}

TEST_F(PrepPools, ResettingKeepsTheFirstChunkEmptyAndZeroesWhatItGivesAgain) {
    ASSERT_TRUE(CreateJobPools());
    int32_t& section = Pools().section;
    std::memset(PoolAlloc(section, 100), 0x55, 100);
    // 100 and 196,600 together exceed 196,608, which pushes the pool into entry 2.
    PoolAlloc(section, 196600);
    ASSERT_EQ(2, section);
    ResetPool(section);
    EXPECT_EQ(kSectionPoolFirst, section);
    EXPECT_EQ(0u, ChunkUsed(1));
    EXPECT_FALSE(ChunkInUse(2));
    auto* again = static_cast<unsigned char*>(PoolAlloc(section, 100));
    EXPECT_EQ(0, again[0]);
    EXPECT_EQ(0, again[99]);
    // A pool that was never created has the index -1, and resetting it has to leave that as it is.
    int32_t none = -1;
    ResetPool(none);
    EXPECT_EQ(-1, none);
}

// Looks beyond the single byte it asks for, because zeroing each allocation on its own would not
// reveal old text further on in a reused chunk.
TEST_F(PrepPools, TheNextJobsChunksAreZeroFilledAsNewOnesAre) {
    ASSERT_TRUE(CreateJobPools());
    const std::string dirty(200, 'd');
    ASSERT_NE(nullptr, PoolCopyString(Pools().job, dirty.c_str()));
    ASSERT_NE(nullptr, PoolCopyString(Pools().section, dirty.c_str()));
    FreeJobPools();
    ASSERT_TRUE(CreateJobPools());
    EXPECT_EQ(65536u, ChunkSize(0));
    EXPECT_EQ(196608u, ChunkSize(1));
    // A copy of the empty text is the chunk's first byte; the bytes after it were never handed out.
    for (int32_t* pool : {&Pools().job, &Pools().section}) {
        const char* start = PoolCopyString(*pool, "");
        ASSERT_NE(nullptr, start);
        EXPECT_EQ(std::string(200, '\0'), std::string(start, 200));
    }
}

TEST_F(PrepPools, FreeingAChunkClearsItsEntryAndGivesItsPrevious) {
    // The last argument is the previous chunk, which freeing returns so that a caller can go on
    // along the chain.
    ASSERT_EQ(1, CreatePool(5, 1000, 3));
    EXPECT_EQ(3, FreePoolChunk(5));
    EXPECT_FALSE(ChunkInUse(5));
    EXPECT_EQ(0u, ChunkSize(5));
}

TEST_F(PrepPools, AFullTableShowsTheMemoryMessageAndTheRequestYieldsNull) {
    ASSERT_TRUE(CreateJobPools());
    // Entries 0 and 1 belong to the job pools. Filling all the others leaves no room for a further
    // chunk.
    for (int32_t i = 2; i < kChunkTableSize; ++i) ASSERT_EQ(1, CreatePool(i, 16, -1));
    sandbox_.Ui().AnswerMessage(win::IDOK, "Unable to allocate necessary memory. Please contact Quillmark support.");
    int32_t& job = Pools().job;
    EXPECT_EQ(nullptr, PoolAlloc(job, 65536));
    ASSERT_EQ(1u, sandbox_.Ui().Prompts().size());
    EXPECT_EQ("Memory Allocation Error", sandbox_.Ui().Prompts()[0].title);
    EXPECT_EQ(win::MB_OK | win::MB_ICONERROR, sandbox_.Ui().Prompts()[0].type);
    EXPECT_EQ(0u, sandbox_.Ui().Prompts()[0].owner);
    // The pool keeps its chain, so freeing it frees every chunk it had.
    EXPECT_EQ(kJobPoolFirst, job);
    // The failed request took nothing from the first chunk, so a small one still fits.
    EXPECT_NE(nullptr, PoolAlloc(job, 10));
}

}  // namespace
