#include "libs/prep/text_pool.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/memory.h"
#include "platform/state.h"
#include "platform/ui.h"

namespace qmprep {
namespace {

struct Chunk {
    win::HGLOBAL handle = nullptr;
    char* base = nullptr;
    uint32_t size = 0;
    uint32_t used = 0;
    int32_t inUse = 0;
    int32_t previous = -1;
    uint32_t reach = 0;  // the most bytes handed out at once, which a kept block zeroes again
};

// Blocks of freed chunks of the usual sizes, kept for the chunks made after them: every
// job makes its two pools afresh and every section grows its pool again, and a large block
// given back and asked for again costs fresh pages each time.
constexpr std::size_t kSpareBlocks = 4;

struct Spares {
    std::array<win::HGLOBAL, kSpareBlocks> blocks{};
    std::array<uint32_t, kSpareBlocks> sizes{};
    std::array<uint32_t, kSpareBlocks> reaches{};
};

Spares& SpareBlocks();

std::array<Chunk, kChunkTableSize>& Table() {
    static std::array<Chunk, kChunkTableSize> table;
    static const win::ModuleState reset([] {
        for (int32_t i = 0; i < kChunkTableSize; ++i) FreePoolChunk(i);
        for (win::HGLOBAL& block : SpareBlocks().blocks) block = win::GlobalFree(block);
    });
    return table;
}

Spares& SpareBlocks() {
    static Spares spares;
    return spares;
}

// A kept block of exactly that size, zero-filled as a new one is; null when none is kept.
win::HGLOBAL TakeSpare(uint32_t size) {
    Spares& spares = SpareBlocks();
    for (std::size_t i = 0; i < kSpareBlocks; ++i) {
        if (spares.blocks[i] == nullptr || spares.sizes[i] != size) continue;
        win::HGLOBAL block = std::exchange(spares.blocks[i], nullptr);
        std::memset(win::GlobalLock(block), 0, spares.reaches[i]);
        return block;
    }
    return nullptr;
}

// Keeps the block of a freed chunk of a usual size while there is room; false otherwise.
bool KeepSpare(const Chunk& chunk) {
    if (chunk.size != kJobPoolSize && chunk.size != kSectionPoolSize && chunk.size != kGrowthChunkSize) return false;
    Spares& spares = SpareBlocks();
    for (std::size_t i = 0; i < kSpareBlocks; ++i) {
        if (spares.blocks[i] != nullptr) continue;
        spares.blocks[i] = chunk.handle;
        spares.sizes[i] = chunk.size;
        spares.reaches[i] = chunk.reach;
        return true;
    }
    return false;
}

// Hands out the next `n` bytes of the chunk.
char* HandOut(Chunk& chunk, std::size_t n) {
    char* at = chunk.base + chunk.used;
    chunk.used += static_cast<uint32_t>(n);
    chunk.reach = std::max(chunk.reach, chunk.used);
    return at;
}

bool Valid(int32_t index) { return index >= 0 && index < kChunkTableSize; }

void ShowMemoryMessage() {
    win::MessageBox(0, "Unable to allocate necessary memory. Please contact Quillmark support.",
                    "Memory Allocation Error", win::MB_OK | win::MB_ICONERROR);
}

// The pool's current chunk, grown first when `need` bytes do not stay below its size.
Chunk* ChunkFor(int32_t& pool, std::size_t need) {
    if (!Valid(pool) || Table()[pool].inUse == 0) return nullptr;
    Chunk* chunk = &Table()[pool];
    if (chunk->used + need >= chunk->size) {
        if (GrowPool(pool, need) < 0) return nullptr;
        chunk = &Table()[pool];
    }
    return chunk;
}

}  // namespace

int32_t CreatePool(int32_t index, uint32_t size, int32_t previous) {
    if (!Valid(index)) return 0;
    win::HGLOBAL block = TakeSpare(size);
    if (block == nullptr) block = win::GlobalAlloc(win::GPTR, size);
    if (block == nullptr) return 0;
    Table()[index] = {block, static_cast<char*>(win::GlobalLock(block)), size, 0, 1, previous};
    return 1;
}

int32_t GrowPool(int32_t& pool, std::size_t need) {
    const int32_t first = Valid(pool) ? pool + 1 : 0;
    for (int32_t i = first; i < kChunkTableSize; ++i) {
        if (Table()[i].inUse != 0) continue;
        const std::size_t size = std::max<std::size_t>(kGrowthChunkSize, need + 1);
        if (size > UINT32_MAX || CreatePool(i, static_cast<uint32_t>(size), pool) == 0) return -1;
        pool = i;
        return i;
    }
    ShowMemoryMessage();
    return -1;
}

void* PoolAlloc(int32_t& pool, std::size_t n) {
    Chunk* chunk = ChunkFor(pool, n);
    if (chunk == nullptr) return nullptr;
    char* at = HandOut(*chunk, n);
    std::memset(at, 0, n);
    return at;
}

char* PoolCopyString(int32_t& pool, const char* text) {
    if (text == nullptr) return nullptr;
    const std::size_t length = std::strlen(text);
    Chunk* chunk = ChunkFor(pool, length + 1);
    if (chunk == nullptr) return nullptr;
    char* at = HandOut(*chunk, length + 1);
    std::memcpy(at, text, length + 1);
    return at;
}

int32_t FreePoolChunk(int32_t index) {
    if (!Valid(index)) return -1;
    Chunk& chunk = Table()[index];
    const int32_t previous = chunk.previous;
    if (chunk.base != nullptr && !KeepSpare(chunk)) win::GlobalFree(win::GlobalHandle(chunk.base));
    chunk = Chunk{};
    return previous;
}

void ResetPool(int32_t& pool) {
    if (!Valid(pool) || Table()[pool].inUse == 0) return;
    while (Table()[pool].previous != -1) pool = FreePoolChunk(pool);
    Table()[pool].used = 0;
}

void FreePool(int32_t pool) {
    std::vector<int32_t> chain;
    for (int32_t i = pool; Valid(i) && Table()[i].inUse != 0; i = Table()[i].previous) chain.push_back(i);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) FreePoolChunk(*it);
}

JobPools& Pools() {
    static JobPools pools;
    static const win::ModuleState reset([] { pools = {}; });
    return pools;
}

bool CreateJobPools() {
    if (CreatePool(kSectionPoolFirst, kSectionPoolSize, -1) != 0) {
        Pools().section = kSectionPoolFirst;
        if (CreatePool(kJobPoolFirst, kJobPoolSize, -1) != 0) {
            Pools().job = kJobPoolFirst;
            return true;
        }
    }
    FreeJobPools();
    return false;
}

void FreeJobPools() {
    FreePool(Pools().section);
    FreePool(Pools().job);
    Pools() = JobPools{};
}

uint32_t ChunkUsed(int32_t index) { return Valid(index) ? Table()[index].used : 0; }

uint32_t ChunkSize(int32_t index) { return Valid(index) ? Table()[index].size : 0; }

bool ChunkInUse(int32_t index) { return Valid(index) && Table()[index].inUse != 0; }

}  // namespace qmprep
