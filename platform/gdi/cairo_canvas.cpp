/*
 * Draws text, lines, boxes and pictures on the cairo context given to Attach, in device units that
 * scale_ turns into the units of that context. Each drawing call saves the cairo state, scales,
 * draws under the clip and restores, so no colour, clip or dash reaches the next call. SetClip
 * only stores the rectangle, which later calls apply. While no context is attached, the drawing
 * calls do nothing.
 */
#include "platform/gdi/cairo_canvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/gdi/host_fonts.h"

namespace win::gdi {

std::shared_ptr<const RealFont> CairoCanvas::Realise(const LOGFONTA& font, LONG deviceHeight) {
    return RealiseHostFont(font, deviceHeight);
}

// Takes no reference on `cr`, so the cairo context must stay alive until another one, or null, is
// attached.
void CairoCanvas::Attach(cairo_t* cr, double scale) {
    cr_ = cr;
    scale_ = scale;
    if (cr_ != nullptr) {
        cairo_font_options_t* options = cairo_font_options_create();
        // Hinting would fit glyph shapes and widths to the pixel grid of the surface; without it
        // they scale evenly.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_set_font_options(cr_, options);
        cairo_font_options_destroy(options);
    }
}

void CairoCanvas::SetClip(const std::optional<RECT>& clip) { clip_ = clip; }

namespace {

// A rectangle of no width or height still counts as upright; only swapped edges do not.
bool IsUpright(const RECT& r) { return r.right >= r.left && r.bottom >= r.top; }

constexpr int kSolidPen = 0;

// What a solid stroke with butt ends along a row or a column of device units paints, cut by
// the clip: one rectangle, which cairo fills and writes into the page more cheaply than a
// clip and a stroke. None for another line or an inverted clip.
struct Painted {
    double left, top, right, bottom;
};
std::optional<Painted> StraightStroke(POINT from, POINT to, int width, const std::optional<RECT>& clip) {
    if (from.x != to.x && from.y != to.y) return std::nullopt;
    // cairo takes a rectangle with swapped edges as the area between them, while the cutting below
    // would leave nothing, so such a clip goes the general way.
    if (clip && !IsUpright(*clip)) return std::nullopt;
    // From (10,20) to (110,20) with width 4, the rectangle runs from 10.5 to 110.5 across and from
    // 18.5 to 22.5 down.
    const double half = width / 2.0;
    const bool across = from.y == to.y;
    Painted p{std::min(from.x, to.x) + 0.5, std::min(from.y, to.y) + 0.5, std::max(from.x, to.x) + 0.5,
              std::max(from.y, to.y) + 0.5};
    if (across) p.top -= half, p.bottom += half;
    else p.left -= half, p.right += half;
    if (clip) {
        // A line outside the clip comes out with its edges swapped or equal; Line tests for that
        // before it fills.
        p = {std::max<double>(p.left, clip->left), std::max<double>(p.top, clip->top),
             std::min<double>(p.right, clip->right), std::min<double>(p.bottom, clip->bottom)};
    }
    return p;
}

}  // namespace

// Starts one drawing call: saved state, the context's clip and the call's own. Two upright
// clips clip as their overlap, which cairo then takes once.
void CairoCanvas::Begin(const std::optional<RECT>& extraClip) {
    // The caller must end its drawing with cairo_restore to match this save.
    cairo_save(cr_);
    cairo_scale(cr_, scale_, scale_);
    const auto clip = [this](const RECT& c) {
        cairo_rectangle(cr_, c.left, c.top, c.right - c.left, c.bottom - c.top);
        cairo_clip(cr_);
    };
    if (clip_ && extraClip && IsUpright(*clip_) && IsUpright(*extraClip)) {
        RECT both{std::max(clip_->left, extraClip->left), std::max(clip_->top, extraClip->top),
                  std::min(clip_->right, extraClip->right), std::min(clip_->bottom, extraClip->bottom)};
        // Clips that do not meet give swapped edges, which cairo would take as the gap between
        // them: 0 to 10 and 20 to 30 give left 20 and right 10. Collapsed to no size, the clip
        // lets nothing through.
        if (!IsUpright(both)) both.right = both.left, both.bottom = both.top;
        return clip(both);
    }
    if (clip_) clip(*clip_);
    if (extraClip) clip(*extraClip);
}

void CairoCanvas::SetColour(COLORREF c) {
    // A COLORREF holds red in its lowest byte, then green, then blue: 0x0000FF is pure red.
    cairo_set_source_rgb(cr_, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

void CairoCanvas::Box(const RECT& r) { cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top); }

void CairoCanvas::Text(const TextRun& run) {
    if (cr_ == nullptr) return;
    // A font that is no HostFont gives null here; the background is still filled, but no text is
    // drawn.
    const auto* font = dynamic_cast<const HostFont*>(run.font);
    Begin(run.clip);
    if (run.opaque) {
        SetColour(run.background);
        Box(*run.opaque);
        cairo_fill(cr_);
    }
    if (font != nullptr && font->cairoFace != nullptr && !run.text.empty()) {
        cairo_set_font_face(cr_, font->cairoFace);
        cairo_set_font_size(cr_, font->em);
        SetColour(run.colour);
        std::vector<cairo_glyph_t> glyphs;
        std::vector<cairo_text_cluster_t> clusters;
        std::string utf8;
        double x = run.origin.x;
        // The origin is the top of the character cell, and cairo places glyphs by their baseline:
        // top 100 with an ascent of 80 gives 180.
        const double baseline = run.origin.y + font->metrics.tmAscent;
        for (unsigned char c : run.text) {
            glyphs.push_back({font->glyph[c], x, baseline});
            const std::string one = Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(&c), 1));
            utf8 += one;
            // One cluster for each character ties its UTF-8 bytes to its glyph, so text in a PDF
            // can be found and copied. The byte counts must add up to the length of `utf8`: the
            // euro sign, one byte in cp1252, adds three bytes and one glyph.
            clusters.push_back({int(one.size()), 1});
            x += font->advance[c];
        }
        cairo_show_text_glyphs(cr_, utf8.data(), int(utf8.size()), glyphs.data(), int(glyphs.size()), clusters.data(),
                               int(clusters.size()), cairo_text_cluster_flags_t(0));
        // An em of 83 gives a rule about 5.9 units thick; small fonts keep at least one unit.
        const double thickness = std::max(1.0, font->em / 14);
        const auto rule = [&](double y) {
            cairo_rectangle(cr_, run.origin.x, y, x - run.origin.x, thickness);
            cairo_fill(cr_);
        };
        // After the loop `x` is the end of the run, so the rules span the text's full advance.
        if (font->underline) rule(baseline + font->metrics.tmDescent / 2.0);
        if (font->strikeOut) rule(baseline - font->metrics.tmAscent / 3.0);
    }
    cairo_restore(cr_);
}

// Strokes the path the caller has just built, and clears it.
void CairoCanvas::Stroke(const PenSpec& pen) {
    static const std::vector<double> kDashes[] = {{}, {18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
    SetColour(pen.colour);
    cairo_set_line_width(cr_, pen.width);
    // Dash lengths are multiples of the pen's width: style 1 with width 2 draws 36 units and skips
    // 12. A style outside 0 to 4 is drawn solid, the empty list turning dashes off.
    const std::vector<double>& dashes = pen.style >= 0 && pen.style <= 4 ? kDashes[pen.style] : kDashes[0];
    std::vector<double> scaled;
    for (double d : dashes) scaled.push_back(d * pen.width);
    cairo_set_dash(cr_, scaled.data(), int(scaled.size()), 0);
    cairo_stroke(cr_);
}

void CairoCanvas::Line(POINT from, POINT to, const PenSpec& pen) {
    if (cr_ == nullptr) return;
    if (const std::optional<Painted> p =
            pen.style == kSolidPen ? StraightStroke(from, to, pen.width, clip_) : std::nullopt) {
        if (p->right <= p->left || p->bottom <= p->top) return;
        // The rectangle is already cut by the clip, so only the scale is set here and Begin is not
        // needed.
        cairo_save(cr_);
        cairo_scale(cr_, scale_, scale_);
        SetColour(pen.colour);
        cairo_rectangle(cr_, p->left, p->top, p->right - p->left, p->bottom - p->top);
        cairo_fill(cr_);
        cairo_restore(cr_);
        return;
    }
    Begin(std::nullopt);
    // Pixel centres, so a one-unit line covers one row of device units.
    cairo_move_to(cr_, from.x + 0.5, from.y + 0.5);
    cairo_line_to(cr_, to.x + 0.5, to.y + 0.5);
    Stroke(pen);
    cairo_restore(cr_);
}

void CairoCanvas::Fill(const RECT& rect, COLORREF colour) {
    if (cr_ == nullptr) return;
    Begin(std::nullopt);
    SetColour(colour);
    Box(rect);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void CairoCanvas::Frame(const RECT& rect, const PenSpec& pen, const BrushSpec& brush) {
    if (cr_ == nullptr || rect.right <= rect.left || rect.bottom <= rect.top) return;
    Begin(std::nullopt);
    // The inside is filled first, so that the outline lies over it.
    if (!brush.hollow) {
        SetColour(brush.colour);
        Box(rect);
        cairo_fill(cr_);
    }
    if (pen.style != 5) {
        // The path is moved in by half the pen so the stroke stays inside the rectangle: for 0 to
        // 100 with width 4 it runs from 2 to 98 and paints 0 to 100.
        const double half = pen.width / 2.0;
        cairo_rectangle(cr_, rect.left + half, rect.top + half, rect.right - rect.left - pen.width,
                        rect.bottom - rect.top - pen.width);
        Stroke(pen);
    }
    cairo_restore(cr_);
}

namespace {

// A cairo image of its own holding the bitmap's pixels, with the bitmap's JPEG file as its
// mime data, so that a PDF embeds that file in place of the pixels.
cairo_surface_t* ImageOf(const Bitmap& bitmap) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return image;
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // Copied row by row, because cairo's stride may be longer than the width * 4 bytes of a row in
    // `pixels`.
    for (int y = 0; y < bitmap.height; ++y)
        std::memcpy(data + y * stride, bitmap.pixels.data() + std::size_t(y) * bitmap.width, bitmap.width * 4u);
    cairo_surface_mark_dirty(image);
    if (!bitmap.jpeg.empty()) {
        // The mime data may outlive the bitmap, so it gets its own copy, which cairo releases
        // through std::free when it drops the data.
        auto* copy = static_cast<unsigned char*>(std::malloc(bitmap.jpeg.size()));
        if (copy != nullptr) {
            std::memcpy(copy, bitmap.jpeg.data(), bitmap.jpeg.size());
            cairo_surface_set_mime_data(image, CAIRO_MIME_TYPE_JPEG, copy, bitmap.jpeg.size(), &std::free, copy);
        }
    }
    return image;
}

}  // namespace

void CairoCanvas::Picture(const RECT& dest, const RECT& source, const Bitmap& bitmap) {
    const int sourceWidth = source.right - source.left, sourceHeight = source.bottom - source.top;
    // The pixel count must match the size, as ImageOf copies height rows of width pixels without a
    // check of its own.
    if (cr_ == nullptr || bitmap.width <= 0 || bitmap.height <= 0 || sourceWidth <= 0 || sourceHeight <= 0 ||
        bitmap.pixels.size() != std::size_t(bitmap.width) * bitmap.height)
        return;
    cairo_surface_t* image = ImageOf(bitmap);
    // The whole image is painted below, so the clip to `dest` is what cuts away the parts outside
    // the source rectangle.
    Begin(dest);
    cairo_translate(cr_, dest.left, dest.top);
    cairo_scale(cr_, double(dest.right - dest.left) / sourceWidth, double(dest.bottom - dest.top) / sourceHeight);
    // The shift is in source pixels, after the scale: source 100 to 300 onto destination 50 to 450
    // scales by 2, so pixel 100 lands at 50 and pixel 300 at 450.
    cairo_set_source_surface(cr_, image, -source.left, -source.top);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(image);
}

}  // namespace win::gdi
