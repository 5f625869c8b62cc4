#pragma once
// The pango anchor of the printing benchmarks: the recorded lines drawn again, a pango
// layout per line, on cairo's PDF surface.
#include <chrono>
#include <string>
#include <vector>

#include "bench/raw_print.h"
#include "platform/cp1252.h"

// After the platform's headers: glib defines TRUE and FALSE.
#include <cairo-pdf.h>
#include <pango/pangocairo.h>

namespace bench {

// Milliseconds of drawing the pages into the PDF file at the host path; -1 when it fails.
inline double PangoMs(const std::vector<DrawnPage>& pages, const std::string& file) {
    const double scale = 72.0 / win::gdi::PageSetup{}.dpi;
    const auto start = std::chrono::steady_clock::now();
    cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), 612, 792);
    cairo_t* cr = cairo_create(surface);
    for (const DrawnPage& page : pages) {
        for (const DrawnRun& run : page) {
            PangoLayout* layout = pango_cairo_create_layout(cr);
            PangoFontDescription* desc = pango_font_description_from_string(run.font->face.c_str());
            pango_font_description_set_absolute_size(desc, run.font->em * scale * PANGO_SCALE);
            pango_layout_set_font_description(layout, desc);
            const std::string text = win::Cp1252ToUtf8(run.text);
            pango_layout_set_text(layout, text.c_str(), int(text.size()));
            cairo_move_to(cr, run.origin.x * scale, run.origin.y * scale);
            pango_cairo_show_layout(cr, layout);
            pango_font_description_free(desc);
            g_object_unref(layout);
        }
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? Milliseconds(std::chrono::steady_clock::now() - start) : -1;
}

}  // namespace bench
