#include "libs/print/printer_select.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "libs/prep/shared/bounded_copy.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/printer_service.h"
#include "platform/memory.h"
#include "platform/modules.h"
#include "platform/profile.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace qmprint {
namespace {

constexpr std::size_t kNameChars = 259;
constexpr std::size_t kPublicSettings = sizeof(win::DEVMODEA);
constexpr win::DWORD kProfileChars = 1024;
constexpr win::HMODULE kFirstModuleHandle = 32;

std::string ProfileText(const char* section, const char* key) {
    std::vector<char> buffer(kProfileChars);
    const win::DWORD length = win::GetProfileString(section, key, "", buffer.data(), kProfileChars);
    return std::string(buffer.data(), length);
}

// The parts of a comma-separated profile value, each cut to a record field's width.
std::vector<std::string> CommaParts(std::string_view value) {
    std::vector<std::string> parts;
    for (;;) {
        const std::size_t comma = value.find(',');
        parts.emplace_back(value.substr(0, std::min(value.substr(0, comma).size(), kNameChars)));
        if (comma == std::string_view::npos) return parts;
        value.remove_prefix(comma + 1);
    }
}

ProfilePrinter FromParts(const std::vector<std::string>& parts) {
    ProfilePrinter printer;
    printer.device = parts[0];
    if (parts.size() > 1) printer.driver = parts[1];
    if (parts.size() > 2) printer.port = parts[2];
    return printer;
}

template <std::size_t N>
void SetField(char (&field)[N], const std::string& text) {
    qmprep::BoundedCopy(field, text.c_str(), std::min(N, kNameChars + 1));
}

// A zeroed, locked settings block of the driver's size (never below the public part) with
// its size fields set.
win::HGLOBAL NewSettingsBlock(long driverSize) {
    const std::size_t total = std::max<std::size_t>(static_cast<std::size_t>(driverSize), kPublicSettings);
    const win::HGLOBAL block = win::GlobalAlloc(win::GHND, total);
    if (block == 0) return 0;
    auto* mode = static_cast<win::DEVMODEA*>(win::GlobalLock(block));
    mode->dmSize = static_cast<win::WORD>(kPublicSettings);
    mode->dmDriverExtra = static_cast<win::WORD>(total - kPublicSettings);
    return block;
}

void FreeBlock(win::HGLOBAL block) {
    win::GlobalUnlock(block);
    win::GlobalFree(block);
}

}  // namespace

win::DEVMODEA* HeldSettings(const PrinterInfo& info) {
    if (info.Status != kSettingsHeld || info.Settings == 0) return nullptr;
    const win::HGLOBAL block = win::GlobalFromHandleValue(info.Settings);
    auto* mode = static_cast<win::DEVMODEA*>(win::GlobalLock(block));
    if (mode != nullptr) win::GlobalUnlock(block);  // stays locked by its holder
    return mode;
}

win::HDC GetPrinterDC(const PrinterInfo* info) {
    if (info == nullptr) return 0;
    return win::CreateDC(info->Driver, info->Device, info->Port, HeldSettings(*info));
}

bool DefaultProfilePrinter(ProfilePrinter& printer) {
    const std::string device = ProfileText("windows", "device");
    if (!device.empty()) {
        printer = FromParts(CommaParts(device));
        return true;
    }
    std::vector<char> keys(kProfileChars);
    win::GetProfileString("devices", nullptr, "", keys.data(), kProfileChars);
    const std::string first(keys.data());
    if (first.empty()) return false;
    std::vector<std::string> parts = CommaParts(ProfileText("devices", first.c_str()));
    if (parts[0] != first) parts.insert(parts.begin(), first.substr(0, kNameChars));
    printer = FromParts(parts);
    return true;
}

void QMGetDefaultPrinter(win::HWND owner, PrinterInfo* info) {
    ProfilePrinter printer;
    if (info == nullptr || !DefaultProfilePrinter(printer)) return;
    ReleasePrinterDriver(*info);
    SetField(info->Device, printer.device);
    SetField(info->Driver, printer.driver);
    SetField(info->Port, printer.port);
    if (!printer.port.empty()) SetDevice(owner, info);
}

void SetDevice(win::HWND owner, PrinterInfo* info) {
    if (info == nullptr) return;
    ReleasePrinterDriver(*info);
    info->Status = kSettingsNotFound;
    if (info->Settings != 0) {
        FreeSettings(*info);
        info->Status = kSettingsReleased;
    }
    // Only the spooler's printers are served: a 16-bit driver library named after the
    // record's driver is never loaded.
    win::HANDLE printer = 0;
    if (!win::OpenPrinter(info->Device, &printer, nullptr)) return;
    const long size = win::DocumentProperties(owner, printer, info->Device, nullptr, nullptr, 0);
    if (size > 0) {
        const win::HGLOBAL block = NewSettingsBlock(size);
        auto* mode = block == 0 ? nullptr : static_cast<win::DEVMODEA*>(win::GlobalLock(block));
        if (mode != nullptr) {
            win::GlobalUnlock(block);
            info->Settings = win::GlobalHandleValue(block);
            if (win::DocumentProperties(owner, printer, info->Device, mode, nullptr, win::DM_OUT_BUFFER) ==
                win::IDOK)
                info->Status = kSettingsHeld;
        }
    }
    info->Handle = 0;
    win::ClosePrinter(printer);
}

int32_t ChangeDevice(win::HWND owner, PrinterInfo* target, const PrinterInfo* source) {
    if (target == nullptr) return 0;
    ReleasePrinterDriver(*target);
    if (source != nullptr) {
        SetField(target->Device, std::string(source->Device, strnlen(source->Device, kNameChars)));
        SetField(target->Driver, std::string(source->Driver, strnlen(source->Driver, kNameChars)));
        SetField(target->Port, std::string(source->Port, strnlen(source->Port, kNameChars)));
    }
    SetDevice(owner, target);
    return 1;
}

void SetDeviceJ(PrinterInfo* info, int32_t copies, int32_t orientation, int32_t colour) {
    if (info == nullptr) return;
    win::DEVMODEA* mode = HeldSettings(*info);
    if (mode == nullptr) return;
    mode->dmCopies = static_cast<int16_t>(copies);
    mode->dmOrientation = static_cast<int16_t>(orientation);
    mode->dmColor = static_cast<int16_t>(colour);
}

int32_t GetDefaultPrinterJ(char* buf, int32_t len) {
    ProfilePrinter printer;
    if (buf == nullptr || len < 0 || !DefaultProfilePrinter(printer)) return 0;
    qmprep::BoundedCopy(buf, printer.device.c_str(), static_cast<std::size_t>(len) + 1);
    return 1;
}

int32_t SetDefaultPrinterJ(const char* name, bool broadcast) {
    win::BOOL written = win::FALSE;
    if (name != nullptr) {
        const std::string value = ProfileText("Devices", name);
        if (!value.empty())
            written = win::WriteProfileString("windows", "device", (std::string(name) + "," + value).c_str());
    }
    // Current Windows names no section in the notice.
    if (broadcast)
        win::SendMessageTimeout(win::HWND_BROADCAST, win::WM_SETTINGCHANGE, 0, 0, win::SMTO_ABORTIFHUNG,
                                1000, nullptr);
    return written;
}

void ReleasePrinterDriver(PrinterInfo& info) {
    if (info.Handle >= kFirstModuleHandle) win::FreeLibrary(info.Handle);
    info.Handle = 0;
    info.Status = kSettingsReleased;
}

void FreeSettings(PrinterInfo& info) {
    if (info.Settings != 0) FreeBlock(win::GlobalFromHandleValue(info.Settings));
    info.Settings = 0;
}

}  // namespace qmprint
