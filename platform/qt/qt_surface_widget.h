#pragma once
// A widget whose client area is a screen image drawn through device contexts: the window
// device context of platform/gdi, blitted into the widget. Invalidated parts are drawn by
// the paint handler (after erasing them white) on the next paint that shows them; exposing
// the widget only blits the image again.
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/gdi/window_dc.h"

namespace ui {

class SurfaceWidget : public QWidget {
public:
    // Draws the update rectangle (device units, the widget's pixels) on a window context
    // clipped to it, as a window answers WM_PAINT.
    using PaintHandler = std::function<void(win::HDC hdc, const win::RECT& update)>;

    explicit SurfaceWidget(QWidget* parent = nullptr);
    ~SurfaceWidget() override;

    void SetPaintHandler(PaintHandler handler);
    // The window's handle, for GetDC, ReleaseDC, InvalidateRect and GetClientRect.
    win::HWND Handle() const { return hwnd_; }
    // The client image as it stands (a copy).
    QImage Snapshot() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Bind();
    void Invalidate(const win::RECT* rect);
    // Draws the invalidated parts within the region that a paint shows.
    void DrawPending(const QRegion& shown);

    win::HWND hwnd_ = 0;
    std::shared_ptr<win::gdi::ImageSurface> image_;
    PaintHandler paint_;
    QRegion pending_;
    bool painting_ = false;
};

}  // namespace ui
