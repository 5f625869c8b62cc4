#pragma once
// A table row for a function that fills a caller's buffer: the test calls it with a buffer
// the text fills exactly, one byte larger and one byte too small, guarded by canaries, and
// checks what it returns and writes in each case.
#include <cstdint>
#include <functional>
#include <string>

namespace testkit {

// What a function does with a buffer one byte too small for its text.
enum class Overflow {
    Emptied,    // the first byte is the terminator
    Untouched,  // nothing written
    Cut,        // the text cut to size - 1 and terminated
    CutList,    // the list cut to size - 2 and closed by two terminators
    Parent,     // the text up to its last backslash (a folder without its file)
};

// Results that depend on the text's length or the buffer's size; any other value is itself.
constexpr std::int64_t kLength = -1001;     // the text's length
constexpr std::int64_t kNeeded = -1002;     // the text's length and the terminator
constexpr std::int64_t kSize = -1003;       // the buffer's size
constexpr std::int64_t kSizeLess1 = -1004;  // the buffer's size less one
constexpr std::int64_t kSizeLess2 = -1005;  // the buffer's size less two

struct BufferContract {
    const char* name;
    // The whole text, lists with their NULs; empty: the text the call gives a large buffer.
    std::function<std::string()> text;
    std::function<std::int64_t(char* buffer, std::uint32_t size)> call;
    std::int64_t fitResult;
    std::int64_t overResult;
    Overflow over;
    int slack = 0;  // bytes the function asks beyond the text and its terminator
};

struct BufferFit {
    const char* name;
    int extra;  // the buffer's size less the size the text needs
};

inline constexpr BufferFit kBufferFits[] = {{"OneUnder", 1}, {"AtTheLimit", 0}, {"OneOver", -1}};

// Calls the row with a guarded buffer of that fit and checks it (gtest expectations).
void CheckBufferContract(const BufferContract& row, const BufferFit& fit);

// "<row>_<fit>", for a table of rows crossed with kBufferFits.
std::string BufferContractName(const BufferContract& row, const BufferFit& fit);

}  // namespace testkit
