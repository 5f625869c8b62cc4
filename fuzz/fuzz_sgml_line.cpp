// Tagged text of any bytes read line by line into buffers of every small size, and the
// bounded copy into destinations of those sizes.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/scratch.h"
#include "libs/prep/shared/bounded_copy.h"
#include "libs/prep/shared/sgml_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // Sizes 0 and 1 read nothing: a loop on them would not end.
    const int lineSize = 2 + data[0] % 40;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    if (stream != nullptr) {
        std::vector<char> line(static_cast<std::size_t>(lineSize) + 1);
        qmprep::ReadSgmlLine(line.data(), 0, stream);
        qmprep::ReadSgmlLine(line.data(), 1, stream);
        while (qmprep::ReadSgmlLine(line.data(), lineSize, stream) != nullptr) {
            if (std::memchr(line.data(), '\0', static_cast<std::size_t>(lineSize)) == nullptr)
                qmfuzz::Finding("line not terminated in its buffer", std::to_string(lineSize));
        }
        std::fclose(stream);
    }
    const std::string source = qmfuzz::UpToNul(text);
    for (std::size_t copySize = 0; copySize < static_cast<std::size_t>(lineSize); ++copySize) {
        std::vector<char> copy(copySize + 1, 'x');
        qmprep::BoundedCopy(copy.data(), source.c_str(), copySize);
        if (copy[copySize] != 'x') qmfuzz::Finding("copy past its size", source);
    }
    return 0;
}
