/*
 * Loads, shares and draws icons. With no instance, a numeric name selects a stock picture drawn
 * here with cairo; with one, the picture is a PNG in a folder named after the module. LoadIcon
 * keeps handles by instance and name in a process-wide map, so repeated loads return the same
 * handle, and DestroyIcon leaves it valid. DrawIcon paints the stored bitmap through the context's
 * surface.
 */
#include "platform/gdi/icons.h"

#include <cairo.h>

#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/file_io.h"
#include "platform/gdi/dc_object.h"
#include "platform/gdi/picture_decode.h"
#include "platform/handles.h"
#include "platform/last_error.h"
#include "platform/paths.h"

namespace win {

namespace {

constexpr int kIconSize = 32;

struct IconObject : HandleObject {
    gdi::Bitmap image;
};

std::shared_ptr<IconObject> FindIcon(HICON icon) { return FindHandleAs<IconObject>(HandleKind::GdiObject, icon); }

// Cairo takes components from 0 to 1, so 204 becomes 0.8.
void Colour(cairo_t* cr, int r, int g, int b) { cairo_set_source_rgb(cr, r / 255.0, g / 255.0, b / 255.0); }

// Radius 14 around (16, 16) spans 2 to 30, leaving a margin in the 32-pixel square. The fill
// preserves the path for the outline. The outline's grey stays the current source, so callers set
// a colour before drawing on the disc.
void Disc(cairo_t* cr, int r, int g, int b) {
    cairo_arc(cr, 16, 16, 14, 0, 2 * M_PI);
    Colour(cr, r, g, b);
    cairo_fill_preserve(cr);
    Colour(cr, 51, 51, 51);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void Bar(cairo_t* cr, double x, double y, double w, double h) {
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// The stock pictures, drawn as the system's: a window, a stop sign with a cross, a
// question, a warning triangle with "!" and an information disc with "i".
void DrawStock(cairo_t* cr, WORD id) {
    switch (id) {
        case 32513:
            Disc(cr, 204, 16, 16);
            Colour(cr, 255, 255, 255);
            cairo_set_line_width(cr, 4);
            cairo_move_to(cr, 10, 10), cairo_line_to(cr, 22, 22);
            cairo_move_to(cr, 22, 10), cairo_line_to(cr, 10, 22);
            cairo_stroke(cr);
            break;
        case 32514:
            Disc(cr, 16, 64, 204);
            Colour(cr, 255, 255, 255);
            cairo_set_line_width(cr, 4);
            // With y pointing down, the arc runs from the left over the top to 45 degrees below
            // the right; the following line joins its end to the stem at (16, 19).
            cairo_arc(cr, 16, 12, 5, M_PI, 2.25 * M_PI);
            cairo_line_to(cr, 16, 19);
            cairo_stroke(cr);
            Bar(cr, 14, 22, 4, 4);
            break;
        case 32515:
            cairo_move_to(cr, 16, 2), cairo_line_to(cr, 30, 29), cairo_line_to(cr, 2, 29), cairo_close_path(cr);
            Colour(cr, 255, 208, 0);
            cairo_fill_preserve(cr);
            Colour(cr, 51, 51, 51);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            Colour(cr, 0, 0, 0);
            Bar(cr, 14, 10, 4, 11), Bar(cr, 14, 23, 4, 4);
            break;
        case 32516:
            Disc(cr, 16, 64, 204);
            Colour(cr, 255, 255, 255);
            Bar(cr, 14, 7, 4, 4), Bar(cr, 14, 13, 4, 12);
            break;
        default:  // the application and the logo: a window with its title bar
            Colour(cr, 255, 255, 255);
            Bar(cr, 2, 4, 28, 24);
            Colour(cr, 0, 0, 128);
            Bar(cr, 2, 4, 28, 6);
            Colour(cr, 77, 77, 77);
            cairo_set_line_width(cr, 1);
            // Half coordinates centre the one-unit line on whole pixels: at 2.5 it covers 2 to 3
            // and stays sharp.
            cairo_rectangle(cr, 2.5, 4.5, 27, 23);
            cairo_stroke(cr);
    }
}

std::optional<gdi::Bitmap> StockIcon(std::uintptr_t id) {
    // Both ends of the range, 32512 and 32517, fall to DrawStock's default window picture.
    if (id < 32512 || id > 32517) return std::nullopt;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kIconSize, kIconSize);
    cairo_t* cr = cairo_create(image);
    DrawStock(cr, WORD(id));
    cairo_destroy(cr);
    gdi::Bitmap icon = gdi::BitmapOfImage(image, "stock " + std::to_string(id));
    cairo_surface_destroy(image);
    return icon;
}

// The module's file name without folder and extension ("QMEditor" for QMEditor.exe).
std::string ModuleName(HINSTANCE instance) {
    char path[1024] = {};
    GetModuleFileName(instance, path, sizeof path);
    std::string name = path;
    // Without a backslash find_last_of gives npos, and adding 1 wraps to 0, keeping the whole
    // string. Likewise a name without a dot is kept whole. "C:\App\Tool.exe" becomes "Tool.exe",
    // then "Tool".
    name = name.substr(name.find_last_of('\\') + 1);
    return name.substr(0, name.find_last_of('.'));
}

std::optional<gdi::Bitmap> ResourceIcon(HINSTANCE instance, const std::string& name) {
    const std::string module = ModuleName(instance);
    if (module.empty()) return std::nullopt;
    // Module "Tool" and name "5" give Icons\Tool\5.png under the program folder. A file that
    // cannot be read gives no icon.
    const std::string file = ProgramFolder() + "\\Icons\\" + module + "\\" + name + ".png";
    const std::optional<std::string> bytes = ReadFileBytes(file);
    if (!bytes) return std::nullopt;
    return gdi::DecodePng(*bytes, module + " " + name);
}

std::mutex& CacheLock() {
    static std::mutex lock;
    return lock;
}

// The shared icons by instance and name, loaded once.
std::map<std::pair<HINSTANCE, std::string>, HICON>& Loaded() {
    static std::map<std::pair<HINSTANCE, std::string>, HICON> loaded;
    return loaded;
}

}  // namespace

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (name == nullptr) return SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND), 0;
    const auto number = reinterpret_cast<std::uintptr_t>(name);
    // Windows passes resource numbers in the pointer itself, so values below 0x10000 must not be
    // read as strings. Numbers become decimal text, so for a module the number 101 and the string
    // "101" share one file and one entry.
    const bool numbered = number < 0x10000;
    const std::string key = numbered ? std::to_string(number) : std::string(name);
    // Covers the lookup, the loading and the insertion, so two threads cannot load the same icon
    // twice.
    std::lock_guard guard(CacheLock());
    const auto known = Loaded().find({instance, key});
    // An entry whose handle no longer resolves is loaded again and replaced.
    if (known != Loaded().end() && FindIcon(known->second)) return known->second;
    std::optional<gdi::Bitmap> picture;
    if (instance == 0) picture = numbered ? StockIcon(number) : std::nullopt;
    else picture = ResourceIcon(instance, key);
    if (!picture) return SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND), 0;
    auto object = std::make_shared<IconObject>();
    object->image = std::move(*picture);
    const HICON icon = AddHandle(HandleKind::GdiObject, object);
    Loaded()[{instance, key}] = icon;
    return icon;
}

// Only checks the handle: the icon is shared with other callers of LoadIcon, so removing it would
// break their copies.
BOOL DestroyIcon(HICON icon) { return FindIcon(icon) ? TRUE : FALSE; }

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    const auto dc = gdi::FindDc(hdc);
    const auto object = FindIcon(icon);
    if (!dc || !object) return FALSE;
    const gdi::Bitmap& image = object->image;
    // Only the position goes through the mapping. The size stays in image pixels, so a 32-pixel
    // icon whose origin maps to x 200 ends at 232 in device units whatever the scale.
    const POINT origin = gdi::ToDevice(dc->state, POINT{x, y});
    dc->surface->Picture({origin.x, origin.y, origin.x + image.width, origin.y + image.height},
                         {0, 0, image.width, image.height}, image);
    return TRUE;
}

}  // namespace win
