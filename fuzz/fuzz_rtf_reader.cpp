// Bytes of any kind read as the cover sheet's rich text: the reader ends, a document it
// gives is written and read back as the same document, and each picture's size is read
// from its bytes without reading past them and kept within the largest picture.
#include <cstdint>
#include <string>
#include <string_view>

#include "explorer/printing/RtfDocument.h"
#include "explorer/printing/RtfPicture.h"
#include "fuzz/scratch.h"

namespace {

void CheckPictures(const Rtf::Document& document, std::string_view bytes) {
    for (const Rtf::Paragraph& paragraph : document.paragraphs)
        for (const Rtf::Run& run : paragraph.runs) {
            if (!run.picture) continue;
            const std::optional<win::SIZE> size = Rtf::SizeTwips(*run.picture);
            if (size && (size->cx <= 0 || size->cy <= 0 || size->cx > Rtf::kMaxPictureTwips ||
                         size->cy > Rtf::kMaxPictureTwips))
                qmfuzz::Finding("a picture's size is outside the page's bounds", std::string(bytes));
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<Rtf::Document> document = Rtf::Read(bytes);
    if (!document) return 0;
    CheckPictures(*document, bytes);
    Rtf::Document kept = *document;
    kept.partial = false;
    const std::optional<Rtf::Document> again = Rtf::Read(Rtf::Write(kept));
    if (!again || *again != kept) qmfuzz::Finding("a written document reads back otherwise", std::string(bytes));
    return 0;
}
