#pragma once
// Text pools: chains of chunks of global memory from which short texts and small records
// are taken and never freed one by one. The chunks live in one module-global table; a
// pool is named by the index of its newest chunk, which the operations update in place.
#include <cstddef>
#include <cstdint>

namespace qmprep {

constexpr int32_t kChunkTableSize = 300;
constexpr uint32_t kGrowthChunkSize = 65536;
constexpr int32_t kJobPoolFirst = 0;
constexpr uint32_t kJobPoolSize = 65536;
constexpr int32_t kSectionPoolFirst = 1;
constexpr uint32_t kSectionPoolSize = 196608;

// Allocates a fixed zero-filled chunk of `size` bytes into table entry `index`, whose
// chunk before it is `previous` (-1 for none); 1 done, 0 when the memory cannot be had.
int32_t CreatePool(int32_t index, uint32_t size, int32_t previous);

// Takes the lowest free entry above the pool's index for a new chunk of 65,536 bytes (or
// more, so that a request of `need` bytes fits) and makes it the pool's current chunk;
// returns the new index. -1 when the chunk cannot be made; when no entry is free the
// memory message is shown first. The pool keeps its chain on failure.
int32_t GrowPool(int32_t& pool, std::size_t need = 0);

// `n` zeroed bytes of the pool, growing it first when they do not fit; null on failure.
void* PoolAlloc(int32_t& pool, std::size_t n);

// A copy of the text in the pool; null for a null text or on failure.
char* PoolCopyString(int32_t& pool, const char* text);

// Frees one chunk and clears its entry; returns the index of the chunk before it.
int32_t FreePoolChunk(int32_t index);

// Frees every chunk of the pool but its first, which becomes current and empty again.
void ResetPool(int32_t& pool);

// Frees the whole chain of the pool, its older chunks first.
void FreePool(int32_t pool);

// The job's two pools by their current indices (-1 while they do not exist): the job
// pool for what lives for the whole job, the section pool for one section.
struct JobPools {
    int32_t job = -1;
    int32_t section = -1;
};
JobPools& Pools();

// Creates the job's pools, the section pool first; false when either cannot be made
// (both are then freed).
bool CreateJobPools();
void FreeJobPools();

// Bytes handed out from a chunk, and its size, for tests and checks; 0 for a free entry.
uint32_t ChunkUsed(int32_t index);
uint32_t ChunkSize(int32_t index);
bool ChunkInUse(int32_t index);

}  // namespace qmprep
