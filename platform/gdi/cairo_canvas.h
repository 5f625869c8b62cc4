#pragma once
// The drawing calls of a surface on a cairo context, for every cairo-backed surface: the
// device units are scaled to cairo's units, text is drawn glyph by glyph at the realised
// advances, so what is drawn is exactly what was measured.
#include <cairo.h>

#include <optional>

#include "platform/gdi/surface.h"

namespace win::gdi {

class CairoCanvas : public Surface {
public:
    std::shared_ptr<const RealFont> Realise(const LOGFONTA& font, LONG deviceHeight) override;
    void SetClip(const std::optional<RECT>& clip) override;
    void Text(const TextRun& run) override;
    void Line(POINT from, POINT to, const PenSpec& pen) override;
    void Fill(const RECT& rect, COLORREF colour) override;
    void Frame(const RECT& rect, const PenSpec& pen, const BrushSpec& brush) override;
    void Picture(const RECT& dest, const RECT& source, const Bitmap& bitmap) override;

protected:
    // The context drawn on (null between documents) and cairo units per device unit.
    void Attach(cairo_t* cr, double scale);
    cairo_t* Context() const { return cr_; }

private:
    void Begin(const std::optional<RECT>& extraClip);
    void SetColour(COLORREF colour);
    void Stroke(const PenSpec& pen);
    void Box(const RECT& r);

    cairo_t* cr_ = nullptr;
    double scale_ = 1;
    std::optional<RECT> clip_;
};

}  // namespace win::gdi
