#pragma once
// One table of 32-bit handles for every kind of object the layer hands out (windows,
// registry keys, modules, files, find searches, processes, movable global memory blocks such
// as a printer's settings block or the clipboard's data), so
// records that carry handles keep their Windows sizes. Handles are never 0, never
// INVALID_HANDLE_VALUE and never one of the predefined registry roots.
#include <memory>
#include <vector>

#include "platform/win_types.h"

namespace win {

enum class HandleKind {
    Window,
    RegKey,
    Module,
    File,
    FindSearch,
    Process,
    GlobalMemory,
    Marker,
    DeviceContext,
    GdiObject,
    Printer
};

// The object behind a handle; each service derives its own.
struct HandleObject {
    virtual ~HandleObject() = default;
};

// Stores the object and returns its new handle.
DWORD AddHandle(HandleKind kind, std::shared_ptr<HandleObject> object);

// The object of that kind behind the handle, or null when the handle is unknown,
// closed or of another kind.
std::shared_ptr<HandleObject> FindHandle(HandleKind kind, DWORD handle);

template <class T>
std::shared_ptr<T> FindHandleAs(HandleKind kind, DWORD handle) {
    return std::dynamic_pointer_cast<T>(FindHandle(kind, handle));
}

// The open handles of that kind, oldest first.
std::vector<DWORD> HandlesOf(HandleKind kind);

// Removes the handle; false when it was not open as that kind.
bool RemoveHandle(HandleKind kind, DWORD handle);

}  // namespace win
