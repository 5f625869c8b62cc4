#pragma once
// The object behind a device-context handle, shared by the gdi32 services of this folder.
#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/handles.h"

namespace win::gdi {

// Drawing objects of the handle table: one of a font, a pen or a brush.
struct GdiObject : HandleObject {
    enum class Kind { Font, Pen, Brush } kind;
    LOGFONTA font{};
    PenSpec pen;
    BrushSpec brush;
    bool stock = false;
    explicit GdiObject(Kind k) : kind(k) {}
};

struct DcState {
    int mapMode = 1;
    POINT windowOrg{0, 0};
    SIZE windowExt{1, 1};
    POINT viewportOrg{0, 0};
    SIZE viewportExt{1, 1};
    HGDIOBJ font = 0;
    HGDIOBJ pen = 0;
    HGDIOBJ brush = 0;
    COLORREF textColour = 0;
    COLORREF bkColour = 0xFFFFFF;
    int bkMode = 2;  // OPAQUE
    UINT textAlign = 0;
    POINT position{0, 0};
    std::optional<RECT> clip;  // device units
};

using AbortProc = BOOL (*)(HDC, int);

struct DeviceContext : HandleObject {
    std::shared_ptr<Surface> surface;
    DcState state;
    std::vector<DcState> saved;
    AbortProc abortProc = nullptr;
    bool docOpen = false;
    bool pageOpen = false;
    int pages = 0;
    // The font realised for the selected font at the current mapping, made on demand.
    std::shared_ptr<const RealFont> realised;
};

std::shared_ptr<DeviceContext> FindDc(HDC hdc);

// Mapping of one coordinate pair and of lengths, logical to device and back.
POINT ToDevice(const DcState& s, POINT p);
POINT ToLogical(const DcState& s, POINT p);
LONG DeviceLengthX(const DcState& s, LONG logical);
LONG DeviceLengthY(const DcState& s, LONG logical);
LONG LogicalLengthX(const DcState& s, LONG device);
LONG LogicalLengthY(const DcState& s, LONG device);
RECT ToDevice(const DcState& s, const RECT& r);

// The selected font's realisation (realising it when the font or the mapping changed).
const RealFont& SelectedFont(DeviceContext& dc);

// The object of a handle, or null.
std::shared_ptr<GdiObject> FindObject(HGDIOBJ handle);

// The stock objects a fresh context selects: the system font, black pen, white brush.
HGDIOBJ DefaultFont();
HGDIOBJ DefaultPen();
HGDIOBJ DefaultBrush();

}  // namespace win::gdi
