/*
 * Draws on an in-memory cairo image and saves such an image as a PNG file. One device unit is one
 * pixel, so the printable and the physical size reported are both the image's pixel size. To save,
 * cairo's PNG encoder hands its bytes in chunks to a callback, which passes them to an
 * AtomicWriter.
 */
#include <algorithm>
#include <string>

#include "platform/file_io.h"
#include "platform/gdi/surfaces.h"

namespace win::gdi {

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// A failed write becomes a cairo error status, which ends the encoding and makes StreamPng return
// false.
cairo_status_t ToWriter(void* closure, const unsigned char* data, unsigned int length) {
    auto* writer = static_cast<AtomicWriter*>(closure);
    return writer->Write(std::string_view(reinterpret_cast<const char*>(data), length)) ? CAIRO_STATUS_SUCCESS
                                                                                        : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

ImageSurface::ImageSurface(int width, int height, int dpi)
    : image_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, width), std::max(1, height))), dpi_(dpi) {
    // A new image is all zero, which is black in RGB24, so the page is painted white before use.
    cairo_t* cr = cairo_create(image_);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    Attach(cr, 1.0);
}

ImageSurface::~ImageSurface() {
    cairo_destroy(Context());
    cairo_surface_destroy(image_);
}

DeviceCaps ImageSurface::Caps() const {
    DeviceCaps c;
    c.dpiX = c.dpiY = dpi_;
    c.horzRes = c.physicalWidth = cairo_image_surface_get_width(image_);
    c.vertRes = c.physicalHeight = cairo_image_surface_get_height(image_);
    return c;
}

std::shared_ptr<ImageSurface> MakeImageSurface(int width, int height, int dpi) {
    return std::make_shared<ImageSurface>(width, height, dpi);
}

std::shared_ptr<Surface> SurfaceForDevice(const std::string& device, const DEVMODEA* devMode) {
    if (device == "DISPLAY") return MakeImageSurface(kScreenWidth, kScreenHeight, 96);
    return PrinterSurface(device, devMode);
}

bool StreamPng(cairo_surface_t* image, AtomicWriter& writer) {
    cairo_surface_flush(image);
    return cairo_surface_write_to_png_stream(image, &ToWriter, &writer) == CAIRO_STATUS_SUCCESS;
}

bool WritePng(const ImageSurface& surface, const std::string& winPath) {
    AtomicWriter writer(winPath);
    // The chain stops at the first failure, so Commit is reached only after the whole image was
    // written.
    return writer.IsOpen() && StreamPng(surface.Image(), writer) && writer.Commit();
}

}  // namespace win::gdi
