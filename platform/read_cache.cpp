#include "platform/read_cache.h"

#include <time.h>

#include <algorithm>
#include <atomic>

namespace win {

namespace {

// The kernel stamps changes with a coarse clock (a few milliseconds per tick); a stamp
// this much older than now cannot be repeated by a change made after it was read.
constexpr std::int64_t kSettleNs = 100'000'000;

std::atomic<std::int64_t> theSettleNs{kSettleNs};

std::atomic<std::uint64_t> theNameChanges{1};
std::atomic<bool> theCaching{true};

// Read runs: how deep they nest and the number the one in force goes by.
std::atomic<int> theRunDepth{0};
std::atomic<std::uint64_t> theRunNumber{0};

std::int64_t Nanoseconds(const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

}  // namespace

FileStamp StampFrom(const struct stat& st) {
    const std::int64_t changed = std::max(Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim));
    return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::uint64_t>(st.st_size), changed};
}

std::optional<FileStamp> StampOf(const std::filesystem::path& host) { return StampOf(host.native()); }

std::optional<FileStamp> StampOf(const std::string& host) {
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) return std::nullopt;
    return StampFrom(st);
}

bool IsSettled(const FileStamp& stamp) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now) - stamp.changedNs >= theSettleNs;
}

std::int64_t SetSettleMargin(std::int64_t nanoseconds) { return theSettleNs.exchange(nanoseconds); }

void NoteNameChange() {
    ++theNameChanges;
    NoteOutsideWriter();
}

std::uint64_t NameChangeCount() { return theNameChanges; }

ReadRun::ReadRun() {
    if (theRunDepth++ == 0) ++theRunNumber;
}

ReadRun::~ReadRun() { --theRunDepth; }

std::uint64_t CurrentReadRun() { return theRunDepth > 0 ? theRunNumber.load() : 0; }

void NoteOutsideWriter() {
    if (theRunDepth > 0) ++theRunNumber;
}

void SetReadCaching(bool on) { theCaching = on; }

bool ReadCaching() { return theCaching; }

}  // namespace win
