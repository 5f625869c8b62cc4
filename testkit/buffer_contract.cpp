/*
 * Runs one table row against a guarded buffer, then checks the guards, the result and the bytes
 * written. The full text is obtained first, since the buffer's size and the expected results are
 * derived from it.
 */
#include "testkit/buffer_contract.h"

#include <gtest/gtest.h>

#include "testkit/guarded_buffer.h"

namespace testkit {

namespace {

std::int64_t Expected(std::int64_t wanted, std::size_t length, std::uint32_t size) {
    switch (wanted) {
        case kLength:
            return static_cast<std::int64_t>(length);
        case kNeeded:
            return static_cast<std::int64_t>(length) + 1;
        case kSize:
            return size;
        case kSizeLess1:
            // Widened before subtracting, so a size of 0 gives -1 and does not wrap.
            return std::int64_t{size} - 1;
        case kSizeLess2:
            return std::int64_t{size} - 2;
        default:
            return wanted;
    }
}

std::string WholeText(const BufferContract& row) {
    if (row.text) return row.text();
    std::string big(4096, '\0');
    row.call(big.data(), static_cast<std::uint32_t>(big.size()));
    // Stops at the first NUL, so a list with NULs inside must supply row.text.
    return big.substr(0, big.find('\0'));
}

}  // namespace

void CheckBufferContract(const BufferContract& row, const BufferFit& fit) {
    const std::string text = WholeText(row);
    // With an empty text and no slack the short buffer would have size 0 and no byte to check.
    ASSERT_FALSE(text.empty());
    // The sum is signed, so an extra of -1 subtracts: five characters without slack give sizes 7,
    // 6 and 5.
    const auto size = static_cast<std::uint32_t>(static_cast<int>(text.size()) + 1 + row.slack + fit.extra);
    GuardedBuffer buffer(size);
    const std::int64_t result = row.call(buffer.Data(), size);
    EXPECT_TRUE(buffer.Intact());
    if (fit.extra >= 0) {
        EXPECT_EQ(Expected(row.fitResult, text.size(), size), result);
        // Bytes after the terminator are not compared.
        EXPECT_EQ(text + '\0', buffer.Bytes().substr(0, text.size() + 1));
        return;
    }
    EXPECT_EQ(Expected(row.overResult, text.size(), size), result);
    switch (row.over) {
        case Overflow::Emptied:
            EXPECT_EQ('\0', buffer.Bytes()[0]);
            break;
        case Overflow::Untouched:
            EXPECT_TRUE(buffer.Untouched());
            break;
        case Overflow::Cut:
            EXPECT_EQ(text.substr(0, size - 1) + '\0', buffer.Bytes());
            break;
        case Overflow::CutList:
            EXPECT_EQ(text.substr(0, size - 2) + std::string(2, '\0'), buffer.Bytes());
            break;
        case Overflow::Parent:
            EXPECT_EQ(text.substr(0, text.rfind('\\')), buffer.Text());
            break;
    }
}

std::string BufferContractName(const BufferContract& row, const BufferFit& fit) {
    return std::string(row.name) + "_" + fit.name;
}

}  // namespace testkit
