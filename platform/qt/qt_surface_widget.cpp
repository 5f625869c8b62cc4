/*
 * Keeps a widget's client area in a cairo image that is drawn through window device contexts and
 * copied to the screen. Invalidated parts gather in pending_ until paintEvent lets the handler
 * draw those being shown, then blits the image. A resize binds a new image and makes the whole
 * area pending again.
 */
#include "platform/qt/qt_surface_widget.h"

#include <cairo.h>

#include <QPaintEvent>
#include <QPainter>

#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/surfaces.h"
#include "platform/qt/qt_ui.h"

namespace ui {

namespace {

constexpr int kScreenDpi = 96;

// The image's pixels as a QImage sharing them (cairo's RGB24 is Qt's RGB32).
QImage View(const win::gdi::ImageSurface& image) {
    cairo_surface_t* s = image.Image();
    // Cairo may still hold drawing back; the flush brings it into the pixels before Qt reads them.
    cairo_surface_flush(s);
    return QImage(cairo_image_surface_get_data(s), cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
                  cairo_image_surface_get_stride(s), QImage::Format_RGB32);
}

}  // namespace

SurfaceWidget::SurfaceWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    hwnd_ = RegisterWindow(this);
    Bind();
}

// The hooks capture this, so they are unbound before the widget goes.
SurfaceWidget::~SurfaceWidget() { win::gdi::BindWindowCanvas(hwnd_, nullptr, {}); }

void SurfaceWidget::SetPaintHandler(PaintHandler handler) {
    paint_ = std::move(handler);
    Invalidate(nullptr);
}

QImage SurfaceWidget::Snapshot() const { return View(*image_).copy(); }

void SurfaceWidget::Bind() {
    image_ = win::gdi::MakeImageSurface(width(), height(), kScreenDpi);
    win::gdi::CanvasHooks hooks;
    hooks.invalidate = [this](const win::RECT* rect) { Invalidate(rect); };
    hooks.drawn = [this] {
        // The handler's own drawing also lands here; without the flag each paint would ask for
        // another.
        if (!painting_) update();
    };
    win::gdi::BindWindowCanvas(hwnd_, image_, std::move(hooks));
    pending_ = QRegion(rect());
}

void SurfaceWidget::Invalidate(const win::RECT* r) {
    // A RECT excludes its right and bottom edges, a QRect of two points includes them: 0 to 10
    // becomes 0 to 9.
    const QRect area = r == nullptr ? rect() : QRect(QPoint(r->left, r->top), QPoint(r->right - 1, r->bottom - 1));
    pending_ += area.intersected(rect());
    update(area);
}

void SurfaceWidget::DrawPending(const QRegion& shown) {
    // Parts the paint does not show (a tall window reaching past its parent's edges) stay
    // pending until a paint shows them.
    const QRegion due = pending_.intersected(shown);
    if (due.isEmpty()) return;
    const QRect box = due.boundingRect();
    // Taken off before the handler runs, so that what it invalidates itself stays pending for the
    // next paint.
    pending_ -= QRegion(box);
    const win::RECT update{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    const win::HDC hdc = win::GetDC(hwnd_);
    win::FillRect(hdc, &update, win::GetStockObject(win::WHITE_BRUSH));
    win::IntersectClipRect(hdc, update.left, update.top, update.right, update.bottom);
    if (paint_) paint_(hdc, update);
    win::ReleaseDC(hwnd_, hdc);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    painting_ = true;
    DrawPending(event->region());
    painting_ = false;
    QPainter painter(this);
    painter.drawImage(event->rect(), View(*image_), event->rect());
}

void SurfaceWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Bind();
    update();
}

}  // namespace ui
