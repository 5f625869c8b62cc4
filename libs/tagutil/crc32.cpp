// CRC-32 of ISO 3309 and ITU-T V.42 (the one zlib computes), over bytes, texts and files.
#include <array>
#include <cstring>

#include "libs/abi/QmTagLib.h"
#include "libs/common/export_guard.h"
#include "platform/file_io.h"
#include "platform/memory.h"

namespace {

// The CRC-32 polynomial with its bits reversed, which goes with the right shifts below.
constexpr uint32_t kPolynomial = 0xEDB88320u;

// Entry n is what eight single-bit steps make of byte n. For n = 128, seven shifts bring it down
// to 1 and the eighth gives kPolynomial, so entry 128 is 0xEDB88320.
constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? kPolynomial ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

// Takes one byte per table lookup. Both inversions belong to the standard; with no bytes they
// cancel out and the result is 0.
uint32_t Crc32(const uint8_t* bytes, std::size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) crc = kTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// The file read in one piece into a process-heap buffer of its length.
uint32_t FileCrc32(const char* path) {
    // A file that cannot be opened, measured or buffered gives 0, as an empty one does.
    std::FILE* file = win::OpenFile(path, "rb");
    if (file == nullptr) return 0;
    const bool sought = fseeko(file, 0, SEEK_END) == 0;
    const off_t length = sought ? ftello(file) : -1;
    uint32_t crc = 0;
    if (length > 0 && fseeko(file, 0, SEEK_SET) == 0) {
        void* buffer = win::HeapAlloc(win::GetProcessHeap(), 0, static_cast<std::size_t>(length));
        if (buffer != nullptr) {
            const std::size_t read = std::fread(buffer, 1, static_cast<std::size_t>(length), file);
            // Covers the bytes actually read, which may be fewer than the length measured.
            if (read > 0) crc = Crc32(static_cast<const uint8_t*>(buffer), read);
            win::HeapFree(win::GetProcessHeap(), 0, buffer);
        }
    }
    std::fclose(file);
    return crc;
}

}  // namespace

QM_EXPORT uint32_t QMAPI GetCRC32Byte(const uint8_t* buffer, int32_t length) {
    if (buffer == nullptr || length <= 0) return 0;
    return Crc32(buffer, static_cast<std::size_t>(length));
}

// A positive length is taken as given, nulls included, so that many bytes must be readable;
// otherwise the text ends at its null.
QM_EXPORT uint32_t QMAPI GetCRC32Char(const char* text, int32_t length) {
    if (text == nullptr || *text == '\0') return 0;
    const std::size_t count = length > 0 ? static_cast<std::size_t>(length) : std::strlen(text);
    return Crc32(reinterpret_cast<const uint8_t*>(text), count);
}

// Callers cannot tell a failure from an empty file, as both return 0.
QM_EXPORT uint32_t QMAPI GetCRC32File(const char* path) {
    return qmcommon::ExportGuard(uint32_t{0}, [&]() -> uint32_t {
        if (path == nullptr || *path == '\0') return 0;
        return FileCrc32(path);
    });
}
