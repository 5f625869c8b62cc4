#pragma once
// The surfaces a device context can be made on.
#include <cairo.h>

#include <memory>
#include <string>

#include "platform/gdi/cairo_canvas.h"

namespace win {
class AtomicWriter;
}

namespace win::gdi {

// An image of width by height device units at the resolution: the screen, a memory
// context, a PNG page.
class ImageSurface : public CairoCanvas {
public:
    ImageSurface(int width, int height, int dpi);
    ~ImageSurface() override;
    DeviceCaps Caps() const override;
    cairo_surface_t* Image() const { return image_; }

private:
    cairo_surface_t* image_;
    int dpi_;
};
std::shared_ptr<ImageSurface> MakeImageSurface(int width, int height, int dpi);

// The surface of a device name of CreateDC: "DISPLAY" the screen, a printer of WIN.INI
// [devices] its print surface; null for anything else.
std::shared_ptr<Surface> SurfaceForDevice(const std::string& device, const DEVMODEA* devMode);

// The print surface of a printer of WIN.INI [devices], null for an unknown name.
std::shared_ptr<Surface> PrinterSurface(const std::string& device, const DEVMODEA* devMode);

// Writes the image as a PNG file through AtomicWriter; false leaves an older file whole.
bool WritePng(const ImageSurface& surface, const std::string& winPath);

// Writes a cairo image as PNG bytes into the writer, without committing it.
bool StreamPng(cairo_surface_t* image, AtomicWriter& writer);

}  // namespace win::gdi
