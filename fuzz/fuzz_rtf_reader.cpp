// Bytes of any kind read as the cover sheet's rich text: the reader ends, a document it
// gives is written and read back as the same document.
#include <cstdint>
#include <string>
#include <string_view>

#include "explorer/printing/RtfDocument.h"
#include "fuzz/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<Rtf::Document> document = Rtf::Read(bytes);
    if (!document) return 0;
    Rtf::Document kept = *document;
    kept.partial = false;
    const std::optional<Rtf::Document> again = Rtf::Read(Rtf::Write(kept));
    if (!again || *again != kept) qmfuzz::Finding("a written document reads back otherwise", std::string(bytes));
    return 0;
}
