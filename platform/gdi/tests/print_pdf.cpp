// Test helper: prints pages to the built-in PDF printer. Arguments: the output (a Windows
// path) and the number of pages. Exit code 0 when the document was put in place.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/print_job.h"
#include "platform/printers.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const win::HDC dc = win::CreateDC(nullptr, win::kPdfPrinterName, nullptr, nullptr);
    win::DOCINFOA doc{20, "Printed by a child", argv[1], nullptr, 0};
    if (win::StartDoc(dc, &doc) <= 0) return 1;
    for (int page = 1; page <= std::atoi(argv[2]); ++page) {
        const std::string text = "Page " + std::to_string(page);
        win::StartPage(dc);
        win::TextOut(dc, 600, 600, text.c_str(), int(text.size()));
        win::EndPage(dc);
    }
    const int ended = win::EndDoc(dc);
    win::DeleteDC(dc);
    return ended > 0 ? 0 : 1;
}
