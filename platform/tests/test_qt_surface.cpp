// The surface widget: a window context draws on its screen image, invalidated parts are
// repainted by the paint handler, and the widget shows the image.
#include <gtest/gtest.h>

#include "platform/tests/qt_fixture.h"

#include <QImage>
#include <QPixmap>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/qt/qt_surface_widget.h"

namespace {

using namespace win;

COLORREF PixelOf(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

TEST(QtSurfaceWidget, PaintsInvalidatedPartsThroughTheWindowContext) {
    ui::SurfaceWidget widget;
    widget.resize(120, 80);
    widget.show();
    std::vector<RECT> updates;
    const HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    widget.SetPaintHandler([&](HDC hdc, const RECT& update) {
        updates.push_back(update);
        const RECT all{0, 0, 120, 80};
        FillRect(hdc, &all, blue);  // clipped to the update rectangle
    });
    RECT client{};
    ASSERT_TRUE(GetClientRect(widget.Handle(), &client));
    EXPECT_EQ(client.right, 120);
    EXPECT_EQ(client.bottom, 80);

    widget.grab();  // runs the widget's paint, as an expose does
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].right, 120);
    EXPECT_EQ(PixelOf(widget.Snapshot(), 60, 40), RGB(0, 0, 255));

    // An expose alone blits the image again without asking the handler.
    widget.grab();
    EXPECT_EQ(updates.size(), 1u);

    // A window context drawn on outside a paint shows once released.
    const HDC hdc = GetDC(widget.Handle());
    ASSERT_NE(hdc, 0u);
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT corner{0, 0, 10, 10};
    FillRect(hdc, &corner, red);
    EXPECT_EQ(ReleaseDC(widget.Handle(), hdc), 1);
    EXPECT_EQ(ReleaseDC(widget.Handle(), hdc), 0);
    EXPECT_EQ(PixelOf(widget.Snapshot(), 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(widget.grab().toImage(), 5, 5), RGB(255, 0, 0));

    // Only the invalidated rectangle is erased and drawn again.
    const RECT part{20, 10, 40, 30};
    ASSERT_TRUE(InvalidateRect(widget.Handle(), &part, TRUE));
    widget.grab();
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[1].left, 20);
    EXPECT_EQ(updates[1].bottom, 30);
    EXPECT_EQ(PixelOf(widget.Snapshot(), 5, 5), RGB(255, 0, 0));

    // A resize draws the whole new area.
    widget.resize(200, 50);
    widget.grab();
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_EQ(updates[2].right, 200);
    EXPECT_EQ(updates[2].bottom, 50);
    EXPECT_EQ(PixelOf(widget.Snapshot(), 5, 5), RGB(0, 0, 255));
    DeleteObject(red);
    DeleteObject(blue);
}

TEST(QtSurfaceWidget, WindowsWithoutImageRefuseContexts) {
    RECT r{};
    EXPECT_EQ(GetDC(0x4321), 0u);
    EXPECT_EQ(ReleaseDC(0x4321, 0x99), 0);
    EXPECT_EQ(InvalidateRect(0x4321, nullptr, TRUE), FALSE);
    EXPECT_EQ(GetClientRect(0x4321, &r), FALSE);
    HWND gone = 0;
    {
        ui::SurfaceWidget widget;
        gone = widget.Handle();
        ASSERT_NE(gone, 0u);
    }
    EXPECT_EQ(GetDC(gone), 0u);
}

TEST(QtSurfaceWidget, MeasuresAsTheScreenContextDoes) {
    ui::SurfaceWidget widget;
    widget.resize(300, 40);
    widget.show();
    const HDC window = GetDC(widget.Handle());
    const HDC screen = CreateDC(nullptr, "DISPLAY", nullptr, nullptr);
    SIZE a{}, b{};
    GetTextExtentPoint32(window, "Section 01 10 00", 16, &a);
    GetTextExtentPoint32(screen, "Section 01 10 00", 16, &b);
    EXPECT_EQ(a.cx, b.cx);
    EXPECT_EQ(a.cy, b.cy);
    EXPECT_EQ(GetDeviceCaps(window, LOGPIXELSX), 96);
    DeleteDC(screen);
    ReleaseDC(widget.Handle(), window);
}

}  // namespace
