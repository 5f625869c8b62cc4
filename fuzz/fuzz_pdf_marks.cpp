// Pass-through bytes of any kind read as pdfmarks: the reader ends, and every mark it gives
// is whole.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/scratch.h"
#include "platform/gdi/pdf_marks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const win::gdi::PdfMark& mark : win::gdi::ParsePdfMarks(bytes)) {
        if (mark.rect && mark.rect->size() != 4)
            qmfuzz::Finding("link rectangle of other than four numbers", std::string(bytes));
        if (mark.title.size() > size || mark.dest.size() > size)
            qmfuzz::Finding("mark text longer than its input", std::string(bytes));
    }
    return 0;
}
