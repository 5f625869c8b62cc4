// The screen surface: a cairo image that shows what was drawn (icons and PNG or JPEG
// pictures among it), written out as PNG.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/icons.h"
#include "platform/gdi/recording_surface.h"
#include "platform/gdi/surfaces.h"
#include "platform/gdi/tests/picture_files.h"
#include "platform/last_error.h"
#include "platform/modules.h"
#include "platform/paths.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

// The pixel's colour as COLORREF.
win::COLORREF Pixel(cairo_surface_t* image, int x, int y) {
    // Cairo may hold drawing back, so the surface is flushed before its memory is read directly;
    // without this the test could see old pixels.
    cairo_surface_flush(image);
    // The data pointer counts bytes and a row may be padded, so the step from row to row is the
    // stride, not four times the width.
    const auto* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    // Each pixel is one 32-bit word in the machine's byte order with red in bits 16 to 23, green
    // in 8 to 15 and blue in 0 to 7. The top byte is dropped, so alpha plays no part in a
    // comparison.
    const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
    return win::RGB(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF));
}

TEST(GdiImage, DrawsFillsLinesAndTextAndWritesPng) {
    testkit::Sandbox sandbox;
    auto image = win::gdi::MakeImageSurface(200, 100, 96);
    const win::HDC dc = win::CreateSurfaceDC(image);
    EXPECT_EQ(win::GetDeviceCaps(dc, win::HORZRES), 200);
    EXPECT_EQ(win::GetDeviceCaps(dc, win::LOGPIXELSY), 96);
    const win::HBRUSH red = win::CreateSolidBrush(win::RGB(255, 0, 0));
    // Right and bottom are excluded, so this box covers the pixels 10 to 19 each way and leaves
    // 20, 20 white.
    const win::RECT box{10, 10, 20, 20};
    win::FillRect(dc, &box, red);
    EXPECT_EQ(Pixel(image->Image(), 15, 15), win::RGB(255, 0, 0));
    EXPECT_EQ(Pixel(image->Image(), 20, 20), win::RGB(255, 255, 255));  // right and bottom edges excluded
    // No pen has been selected, so the line comes out in the context's default black pen.
    win::MoveToEx(dc, 0, 50, nullptr);
    win::LineTo(dc, 100, 50);
    EXPECT_EQ(Pixel(image->Image(), 50, 50), win::RGB(0, 0, 0));
    // The clip ends at x 100 while the next box starts at x 150, so the fill has to leave the
    // surface as it was.
    win::IntersectClipRect(dc, 0, 0, 100, 100);
    const win::RECT clipped{150, 10, 160, 20};
    win::FillRect(dc, &clipped, red);
    EXPECT_EQ(Pixel(image->Image(), 155, 15), win::RGB(255, 255, 255));
    // A null region takes the clip away again, so the text below is drawn without one.
    win::SelectClipRgn(dc, 0);
    win::SetBkMode(dc, win::TRANSPARENT);
    win::TextOut(dc, 30, 60, "WWWW", 4);
    // Glyph shapes depend on the font, so the test counts the pixels that are not white in a block
    // of 40 by 20 instead of naming one that must be black. Antialiased greys count as well.
    int dark = 0;
    for (int x = 30; x < 70; ++x)
        for (int y = 60; y < 80; ++y) dark += Pixel(image->Image(), x, y) != win::RGB(255, 255, 255);
    EXPECT_GT(dark, 40);

    // The drawing side takes a Windows path, and the sandbox maps the same path to the host file
    // that is read back.
    ASSERT_TRUE(win::gdi::WritePng(*image, "C:\\shot.png"));
    const std::string png = testkit::Sandbox::ReadHost(sandbox.HostOf("C:\\shot.png"));
    // The signature takes 8 bytes, the first chunk's length and type another 8, then width and
    // height 4 each: 24 bytes that must exist before they are cut out.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
    // PNG numbers have their high byte first, so 0xC8 is 200 and 0x64 is 100. The length 8 is
    // passed because the string would otherwise end at its first zero byte.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\0\xC8\0\0\0\x64", 8));  // 200 by 100
    win::DeleteObject(red);
    win::DeleteDC(dc);
}

// One row of the table: a line, its pen and the clip it is drawn under, all in pixels of a 40 by
// 40 surface.
struct ClippedLine {
    const char* name;
    win::POINT from, to;
    int width, style;
    win::RECT clip;
};

// Draws each row twice, once through the GDI calls and once with cairo itself, and compares the
// two images pixel by pixel.
class GdiClippedLines : public ::testing::TestWithParam<ClippedLine> {};

// A line under a clip paints exactly the pixels of cairo's stroke with butt ends under the
// same clip, drawn here directly as the reference.
TEST_P(GdiClippedLines, PaintTheStrokeTheClipLeaves) {
    const ClippedLine& c = GetParam();
    testkit::Sandbox sandbox;
    auto image = win::gdi::MakeImageSurface(40, 40, 96);
    const win::HDC dc = win::CreateSurfaceDC(image);
    // The clip has to be in place before the line is drawn, since it affects only later drawing.
    win::IntersectClipRect(dc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
    const win::HPEN pen = win::CreatePen(c.style, c.width, win::RGB(0, 0, 0));
    win::SelectObject(dc, pen);
    win::MoveToEx(dc, c.from.x, c.from.y, nullptr);
    win::LineTo(dc, c.to.x, c.to.y);

    cairo_surface_t* reference = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 40);
    cairo_t* cr = cairo_create(reference);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // The white ground is painted before the clip is set. A new RGB24 surface starts black, so
    // painting under the clip would leave black outside it, where the GDI image is white.
    cairo_paint(cr);
    // Cairo takes a width and a height where the row holds right and bottom edges, hence the
    // subtractions.
    cairo_rectangle(cr, c.clip.left, c.clip.top, c.clip.right - c.clip.left, c.clip.bottom - c.clip.top);
    // Clipping also uses up the current path, so the rectangle is not stroked together with the
    // line.
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, c.width);
    if (c.style == win::PS_DOT) {
        // A dot is three pen widths of ink and three of gap: 6 and 6 for the width 2 of the table.
        // The pattern counts from the start of the line, so a clip that begins later must not
        // shift the dots.
        const double dashes[] = {3.0 * c.width, 3.0 * c.width};
        cairo_set_dash(cr, dashes, 2, 0);
    }
    // Whole cairo coordinates lie on pixel corners, so half a pixel moves the line to pixel
    // centres. Width 5 at y 10 then spans 8 to 13 and fills the rows 8 to 12 exactly, while width
    // 4 at y 20 spans 18.5 to 22.5 and half covers the rows 18 and 22.
    cairo_move_to(cr, c.from.x + 0.5, c.from.y + 0.5);
    cairo_line_to(cr, c.to.x + 0.5, c.to.y + 0.5);
    cairo_stroke(cr);
    cairo_destroy(cr);
    // Two blank images would also agree, so painted pixels are counted beside the differing ones
    // and must be above zero.
    int differing = 0, painted = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            differing += Pixel(image->Image(), x, y) != Pixel(reference, x, y);
            painted += Pixel(image->Image(), x, y) != win::RGB(255, 255, 255);
        }
    EXPECT_EQ(0, differing);
    EXPECT_GT(painted, 0);
    cairo_surface_destroy(reference);
    win::DeleteObject(pen);
    win::DeleteDC(dc);
}

// The rows cover a clip that cuts the ends, one that cuts along the line, an uncut even width, a
// slope and dots. In the second row, width 7 at x 10 fills the columns 7 to 13, of which the clip
// from 10 on leaves four.
INSTANTIATE_TEST_SUITE_P(
    Table, GdiClippedLines,
    ::testing::Values(ClippedLine{"AcrossCutAtBothEnds", {2, 10}, {30, 10}, 5, win::PS_SOLID, {8, 0, 20, 40}},
                      ClippedLine{"DownCutToHalfItsWidth", {10, 30}, {10, 3}, 7, win::PS_SOLID, {10, 0, 40, 20}},
                      ClippedLine{"EvenWidthInside", {5, 20}, {35, 20}, 4, win::PS_SOLID, {0, 0, 40, 40}},
                      ClippedLine{"Slanting", {2, 2}, {30, 25}, 3, win::PS_SOLID, {0, 0, 20, 40}},
                      ClippedLine{"Dotted", {2, 15}, {38, 15}, 2, win::PS_DOT, {4, 0, 36, 40}}),
    testkit::RowName());

// The context's clip, the text's own rectangle and the area both allow. Where they do not meet,
// the painted area is empty, written as four zeros.
struct TwoClips {
    const char* name;
    win::RECT context, own;
    win::RECT painted;  // where ink may fall: the overlap of the two
};

class GdiTextUnderTwoClips : public ::testing::TestWithParam<TwoClips> {};

// Text clipped by its own rectangle under the context's clip shows only where both allow.
TEST_P(GdiTextUnderTwoClips, InkFallsOnlyInTheOverlap) {
    const TwoClips& c = GetParam();
    testkit::Sandbox sandbox;
    auto image = win::gdi::MakeImageSurface(120, 40, 96);
    const win::HDC dc = win::CreateSurfaceDC(image);
    win::SetBkMode(dc, win::TRANSPARENT);
    win::IntersectClipRect(dc, c.context.left, c.context.top, c.context.right, c.context.bottom);
    // The text starts at x 2, left of each row's own rectangle, so there is ink for the clipping
    // to remove. The last argument is null, which leaves the characters at their normal spacing.
    win::ExtTextOut(dc, 2, 5, win::ETO_CLIPPED, &c.own, "WWWWWWWWWW", 10, nullptr);
    int inside = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const bool dark = Pixel(image->Image(), x, y) != win::RGB(255, 255, 255);
            // Right and bottom are excluded here as in the fills, so an empty area contains no
            // pixel.
            const bool in = x >= c.painted.left && x < c.painted.right && y >= c.painted.top && y < c.painted.bottom;
            (in ? inside : outside) += dark ? 1 : 0;
        }
    EXPECT_EQ(0, outside);
    // Both sides are truth values: where the clips overlap some ink must show, so a blank surface
    // cannot pass, and where they lie apart none may.
    EXPECT_EQ(c.painted.right > c.painted.left, inside > 0);
    win::DeleteDC(dc);
}

// The overlap runs from the larger left to the smaller right: 0 to 60 against 30 to 120 gives 30
// to 60.
INSTANTIATE_TEST_SUITE_P(Table, GdiTextUnderTwoClips,
                         ::testing::Values(TwoClips{"Overlapping", {0, 0, 60, 40}, {30, 0, 120, 40}, {30, 0, 60, 40}},
                                           TwoClips{
                                               "OneInsideTheOther", {0, 0, 120, 40}, {10, 8, 50, 14}, {10, 8, 50, 14}},
                                           TwoClips{"Apart", {0, 0, 30, 40}, {60, 0, 120, 40}, {0, 0, 0, 0}}),
                         testkit::RowName());

TEST(GdiImage, CompatibleContextAndScreenMeasureAlike) {
    testkit::Sandbox sandbox;
    const win::HDC screen = win::CreateDC(nullptr, "DISPLAY", nullptr, nullptr);
    const win::HDC memory = win::CreateCompatibleDC(screen);
    ASSERT_NE(memory, 0u);
    win::SIZE a{}, b{};
    win::GetTextExtentPoint32(screen, "Measured alike", 14, &a);
    win::GetTextExtentPoint32(memory, "Measured alike", 14, &b);
    EXPECT_EQ(a.cx, b.cx);
    // Both sizes start at zero, so equal widths alone would not show that anything was measured.
    EXPECT_GT(a.cx, 0);
    // A number that is no context handle gives no compatible context.
    EXPECT_EQ(win::CreateCompatibleDC(0x7777), 0u);
    win::DeleteDC(memory);
    win::DeleteDC(screen);
}

TEST(GdiImage, StockIconsDrawTheirPictures) {
    testkit::Sandbox sandbox;
    auto image = win::gdi::MakeImageSurface(100, 40, 96);
    const win::HDC dc = win::CreateSurfaceDC(image);
    const win::HICON stop = win::LoadIcon(0, win::IDI_ERROR);
    ASSERT_NE(stop, 0u);
    // Both names stand for one stock icon, so the same handle is expected and not a second copy.
    EXPECT_EQ(win::LoadIcon(0, win::IDI_HAND), stop);
    ASSERT_EQ(win::DrawIcon(dc, 4, 4, stop), win::TRUE);
    // The icon's corner is at 4, 4, so this is its own pixel 16, 4; the next two lines look at 16,
    // 16 and 0, 0.
    EXPECT_EQ(Pixel(image->Image(), 20, 8), win::RGB(204, 16, 16));     // the red disc
    EXPECT_EQ(Pixel(image->Image(), 20, 20), win::RGB(255, 255, 255));  // the cross
    EXPECT_EQ(Pixel(image->Image(), 4, 4), win::RGB(255, 255, 255));    // the corner shows through
    ASSERT_EQ(win::DrawIcon(dc, 50, 4, win::LoadIcon(0, win::IDI_WARNING)), win::TRUE);
    EXPECT_EQ(Pixel(image->Image(), 58, 28), win::RGB(255, 208, 0));  // the yellow triangle

    // Destroying a stock icon reports success but leaves it usable: the next load returns the same
    // handle.
    EXPECT_EQ(win::DestroyIcon(stop), win::TRUE);
    EXPECT_EQ(win::LoadIcon(0, win::IDI_ERROR), stop);
    EXPECT_EQ(win::DestroyIcon(0x5555), win::FALSE);
    EXPECT_EQ(win::DrawIcon(dc, 0, 0, 0x5555), win::FALSE);
    EXPECT_EQ(win::DrawIcon(0x5555, 0, 0, stop), win::FALSE);
    // An icon handle is not accepted by DeleteObject; DestroyIcon is the call for it.
    EXPECT_EQ(win::DeleteObject(stop), win::FALSE);
    win::DeleteDC(dc);
}

TEST(GdiImage, ProgramIconResourcesComeFromTheProgramFolder) {
    testkit::Sandbox sandbox;
    const testkit::OwnProgramFolder program(sandbox.Root());
    const win::HINSTANCE instance = win::GetModuleHandle(nullptr);
    char path[1024] = {};
    win::GetModuleFileName(instance, path, sizeof path);
    std::string module = path;
    // Cuts the folder and then the extension, so C:\A\tests.exe becomes tests. That name is the
    // folder under Icons in which the module's pictures are looked up.
    module = module.substr(module.find_last_of('\\') + 1);
    module = module.substr(0, module.find_last_of('.'));

    // A 12 by 12 green picture as the resource 134.
    std::filesystem::create_directories(program.Path() / "Icons" / module);
    auto picture = win::gdi::MakeImageSurface(12, 12, 96);
    const win::HDC painter = win::CreateSurfaceDC(picture);
    const win::HBRUSH green = win::CreateSolidBrush(win::RGB(0, 160, 0));
    const win::RECT all{0, 0, 12, 12};
    win::FillRect(painter, &all, green);
    // The file is written through its Windows path, into the directory just made through the host
    // path; both name the same folder. The file's name is the resource number in decimal.
    ASSERT_TRUE(win::gdi::WritePng(*picture, win::ProgramFolder() + "\\Icons\\" + module + "\\134.png"));
    // This file exists but cannot be decoded, so the loop below can check that it fails just as a
    // missing one does.
    testkit::Sandbox::WriteHost(program.Path() / "Icons" / module / "BAD.png", "not a picture");

    const win::HICON icon = win::LoadIcon(instance, win::MAKEINTRESOURCE(134));
    ASSERT_NE(icon, 0u);
    auto image = win::gdi::MakeImageSurface(40, 40, 96);
    const win::HDC dc = win::CreateSurfaceDC(image);
    ASSERT_EQ(win::DrawIcon(dc, 10, 10, icon), win::TRUE);
    EXPECT_EQ(Pixel(image->Image(), 15, 15), win::RGB(0, 160, 0));
    // The picture keeps its 12 pixels and covers 10 to 21; stretched to 32 by 32 it would reach
    // this point.
    EXPECT_EQ(Pixel(image->Image(), 25, 25), win::RGB(255, 255, 255));

    for (const char* missing : {"BAD", "NOSUCH"}) {
        // Clearing the error first makes sure that the code read below was set by this very call.
        win::SetLastError(0);
        EXPECT_EQ(win::LoadIcon(instance, missing), 0u) << missing;
        EXPECT_EQ(win::GetLastError(), win::ERROR_RESOURCE_NAME_NOT_FOUND);
    }
    // Without an instance only stock icons are searched, so the program's own 134 is not found.
    EXPECT_EQ(win::LoadIcon(0, win::MAKEINTRESOURCE(134)), 0u);
    win::DeleteObject(green);
    win::DeleteDC(painter);
    win::DeleteDC(dc);
}

}  // namespace

namespace {

// Four quadrants of 10 by 10 pixels: red, green at the top; blue, black below.
win::COLORREF Quadrants(int x, int y) {
    // A picture of 4 by 4 made with this function lies wholly in the first quadrant and is plain
    // red.
    if (y < 10) return x < 10 ? win::RGB(255, 0, 0) : win::RGB(0, 255, 0);
    return x < 10 ? win::RGB(0, 0, 255) : win::RGB(0, 0, 0);
}

// The sum of the differences of the three channels, from 0 for equal colours up to 765 between
// black and white.
int Distance(win::COLORREF a, win::COLORREF b) {
    using namespace picturetest;
    return std::abs(Red(a) - Red(b)) + std::abs(Green(a) - Green(b)) + std::abs(Blue(a) - Blue(b));
}

}  // namespace

TEST(GdiImage, StretchDIBitsStretchesAPngOverTheDestination) {
    testkit::Sandbox sandbox;
    auto image = win::gdi::MakeImageSurface(100, 100, 96);
    const win::HDC dc = win::CreateSurfaceDC(image);
    const std::string png = picturetest::Png(20, 20, &Quadrants);
    const win::BITMAPINFO info = picturetest::InfoOf(png, win::BI_PNG, 20, 20);
    // The result counts the source rows used, 20, not the 40 rows painted.
    EXPECT_EQ(
        win::StretchDIBits(dc, 10, 10, 40, 40, 0, 0, 20, 20, png.data(), &info, win::DIB_RGB_COLORS, win::SRCCOPY), 20);
    // Each source pixel becomes 2 by 2, so the quadrants meet at 10 + 2 * 10 = 30, and the four
    // points lie well inside their own colours.
    EXPECT_EQ(Pixel(image->Image(), 15, 15), win::RGB(255, 0, 0));
    EXPECT_EQ(Pixel(image->Image(), 45, 15), win::RGB(0, 255, 0));
    EXPECT_EQ(Pixel(image->Image(), 15, 45), win::RGB(0, 0, 255));
    EXPECT_EQ(Pixel(image->Image(), 45, 45), win::RGB(0, 0, 0));
    EXPECT_EQ(Pixel(image->Image(), 55, 55), win::RGB(255, 255, 255));  // outside the destination

    // The lower right quadrant alone over a clipped destination.
    win::IntersectClipRect(dc, 0, 0, 70, 100);
    // The source's y counts from the top: 10 with height 10 is the black lower half, where
    // counting from the bottom would give green. The clip then cuts the destination, 60 to 79, at
    // x 70.
    EXPECT_EQ(
        win::StretchDIBits(dc, 60, 60, 20, 20, 10, 10, 10, 10, png.data(), &info, win::DIB_RGB_COLORS, win::SRCCOPY),
        10);
    EXPECT_EQ(Pixel(image->Image(), 65, 65), win::RGB(0, 0, 0));
    EXPECT_EQ(Pixel(image->Image(), 75, 65), win::RGB(255, 255, 255));
    win::DeleteDC(dc);
}

TEST(GdiImage, StretchDIBitsDecodesAJpeg) {
    testkit::Sandbox sandbox;
    auto image = win::gdi::MakeImageSurface(40, 40, 96);
    const win::HDC dc = win::CreateSurfaceDC(image);
    const std::string jpeg = picturetest::Jpeg(20, 20, &Quadrants);
    const win::BITMAPINFO info = picturetest::InfoOf(jpeg, win::BI_JPEG, 20, 20);
    EXPECT_EQ(win::StretchDIBits(dc, 0, 0, 20, 20, 0, 0, 20, 20, jpeg.data(), &info, win::DIB_RGB_COLORS, win::SRCCOPY),
              20);
    // JPEG loses some colour, so a distance below 40 is accepted, and the points are kept away
    // from the quadrant borders, where the loss is greatest.
    EXPECT_LT(Distance(Pixel(image->Image(), 4, 4), win::RGB(255, 0, 0)), 40);
    EXPECT_LT(Distance(Pixel(image->Image(), 15, 15), win::RGB(0, 0, 0)), 40);
    win::DeleteDC(dc);
}

// A call that must draw nothing, with the result expected from it: GDI_ERROR for bytes that cannot
// be decoded, 0 for a request that is not supported.
struct RefusedPicture {
    const char* name;
    std::string bytes;
    win::DWORD compression;
    int width;  // of the destination
    win::DWORD rop;
    int result;
};

class GdiStretchDIBitsRefuses : public ::testing::TestWithParam<RefusedPicture> {};

TEST_P(GdiStretchDIBitsRefuses, DrawsNothing) {
    testkit::Sandbox sandbox;
    // Collects what the recording surface is asked to draw. It is declared before the context so
    // that it outlives it.
    std::string drawn;
    const win::HDC dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(drawn));
    const RefusedPicture& c = GetParam();
    // The header claims 4 by 4 pixels in each row, whatever the bytes really hold.
    const win::BITMAPINFO info = picturetest::InfoOf(c.bytes, c.compression, 4, 4);
    EXPECT_EQ(win::StretchDIBits(dc, 0, 0, c.width, 4, 0, 0, 4, 4, c.bytes.data(), &info, win::DIB_RGB_COLORS, c.rop),
              c.result);
    EXPECT_EQ(drawn, "");
    win::DeleteDC(dc);
}

// Defined ahead of the string below, which is cut from it; within one source file such objects are
// initialised in order.
const std::string kPng = picturetest::Png(4, 4, &Quadrants);
// A PNG header that declares 40000 by 40000 pixels.
const std::string kHugePng = kPng.substr(0, 16) + std::string("\0\0\x9C\x40\0\0\x9C\x40", 8) + kPng.substr(24);

// CutPng keeps 40 bytes: the signature's 8, the whole 25-byte header chunk and 7 bytes of the
// next, so the size is readable but the pixels are not. The last three rows carry a good PNG and
// are refused for the compression, raster operation or negative width alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, GdiStretchDIBitsRefuses,
    ::testing::Values(RefusedPicture{"NotAPng", "not a picture", win::BI_PNG, 4, win::SRCCOPY, int(win::GDI_ERROR)},
                      RefusedPicture{"NotAJpeg", "\xFF\xD8 broken", win::BI_JPEG, 4, win::SRCCOPY, int(win::GDI_ERROR)},
                      RefusedPicture{"CutPng", kPng.substr(0, 40), win::BI_PNG, 4, win::SRCCOPY, int(win::GDI_ERROR)},
                      RefusedPicture{"HugePng", kHugePng, win::BI_PNG, 4, win::SRCCOPY, int(win::GDI_ERROR)},
                      RefusedPicture{"PlainPixels", kPng, win::BI_RGB, 4, win::SRCCOPY, 0},
                      RefusedPicture{"OtherRasterOperation", kPng, win::BI_PNG, 4, 0x00EE0086, 0},
                      RefusedPicture{"MirroredWidth", kPng, win::BI_PNG, -4, win::SRCCOPY, 0}),
    testkit::RowName());
