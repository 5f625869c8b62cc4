/*
 * Answers capability and font queries from a page set-up and ignores the drawing calls. Layout
 * code can use it like any other Surface, and only Reset changes its state.
 */
#include "platform/gdi/measuring_surface.h"

#include "platform/gdi/host_fonts.h"

namespace win::gdi {

namespace {

class MeasuringSurface : public Surface {
public:
    explicit MeasuringSurface(const PageSetup& page) : page_(page) {}

    DeviceCaps Caps() const override { return PrinterCaps(page_); }
    // The fonts every cairo surface realises, the PDF printer's among them.
    std::shared_ptr<const RealFont> Realise(const LOGFONTA& font, LONG deviceHeight) override {
        return RealiseHostFont(font, deviceHeight);
    }
    void SetClip(const std::optional<RECT>&) override {}
    void Text(const TextRun&) override {}
    void Line(POINT, POINT, const PenSpec&) override {}
    void Fill(const RECT&, COLORREF) override {}
    void Frame(const RECT&, const PenSpec&, const BrushSpec&) override {}
    void Picture(const RECT&, const RECT&, const Bitmap&) override {}

    // Only the paper is taken over; dpi and colour stay as created. On a 600 dpi Letter portrait
    // page, settings for 300 dpi landscape give 792 x 612 points, still at 600 dpi.
    bool Reset(const DEVMODEA* dm) override {
        const PageSetup next = WithSettings(page_, dm);
        page_.widthPoints = next.widthPoints;
        page_.heightPoints = next.heightPoints;
        return true;
    }

private:
    PageSetup page_;
};

}  // namespace

std::shared_ptr<Surface> MakeMeasuringSurface(const PageSetup& page) {
    return std::make_shared<MeasuringSurface>(page);
}

}  // namespace win::gdi
