/*
 * Draws each line with a pango layout made, shown and dropped for it alone, straight on a cairo
 * PDF surface measured in points.
 */
#include "platform/gdi/bench/raw_pango.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

bool RawPango(const std::filesystem::path& file, int pages, int lines, std::string (*lineText)(int, int)) {
    // 612 by 792 points are 8.5 by 11 inches.
    cairo_surface_t* pdf = cairo_pdf_surface_create(file.c_str(), 612, 792);
    cairo_t* cr = cairo_create(pdf);
    PangoFontDescription* font = pango_font_description_from_string("Times New Roman 10");
    for (int page = 1; page <= pages; ++page) {
        for (int line = 0; line < lines; ++line) {
            PangoLayout* layout = pango_cairo_create_layout(cr);
            pango_layout_set_font_description(layout, font);
            const std::string text = lineText(page, line);
            pango_layout_set_text(layout, text.c_str(), int(text.size()));
            cairo_move_to(cr, 72, 72 + line * 12);
            pango_cairo_show_layout(cr, layout);
            g_object_unref(layout);
        }
        cairo_show_page(cr);
    }
    pango_font_description_free(font);
    cairo_destroy(cr);
    // Finishing writes out the rest of the file, so the status read after it also tells of a
    // failed write.
    cairo_surface_finish(pdf);
    const bool ok = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf);
    return ok;
}
