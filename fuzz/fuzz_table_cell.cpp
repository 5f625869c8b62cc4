// Cell text of any bytes drawn by the multi-font cell type into rectangles of several
// widths on a recording device context.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/scratch.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/recording_surface.h"
#include "tables/multi_font_cell.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qmfuzz::Root();
    const auto input = qmfuzz::SplitPick(data, size);
    if (!input) return 0;
    // Built on the first input that gets this far and shared by later ones, since the cell type
    // takes its address. Of the seven tags, just "B" gets a font of its own.
    static tagformat::TagFormatTable table = [] {
        tagformat::TagFormatTable t;
        for (const char* name : {"SEC", "B", "RID", "SRF", "DEL", "ADD", "TAI"}) {
            tagformat::TagFormat& f = t.formats[t.count++];
            f = tagformat::TagFormat{};
            tagformat::SetTagKindFlags(name, "", f, 0);
            if (name[0] == 'B') tagformat::ParseTagFont("Inherit,0,BOLD", f, false, 0);
        }
        return t;
    }();
    win::LOGFONTA font{};
    font.lfHeight = -10;
    font.lfWeight = 400;
    std::strcpy(font.lfFaceName, "Arial");
    tables::QMCUGMultiFontType type(nullptr, font, (input->pick & 1) != 0, &table, 100, "SEC");
    type.SetShowTags((input->pick & 2) != 0);
    std::string sink;
    // The surface is made over sink, so sink is declared first and is still alive when DeleteDC
    // runs.
    const win::HDC dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(sink));
    tables::GridCell cell;
    cell.SetText(input->rest);
    // The low six bits give widths from 1 to 505 in steps of 8. The four flags reuse bits 0 to 3,
    // so they vary along with the width: pick 10 gives 81, with tags shown and the last OnDraw
    // flag set.
    const int width = 1 + input->pick % 64 * 8;
    type.OnDraw(dc, win::RECT{0, 0, width, 400}, cell, (input->pick & 4) != 0, (input->pick & 8) != 0);
    win::DeleteDC(dc);
    return 0;
}
