/*
 * Keeps a printer record in step with the printers Windows knows. Names come from the profile's
 * [windows] and [devices] sections, from another record or from the print setup dialog; settings
 * come from the driver through DocumentProperties. The settings are a global memory block, stored
 * in the record as a handle value and kept locked while held. Status tells whether that block may
 * be used, and HeldSettings is the way to reach it, so code that changes Settings must keep Status
 * in step.
 */
#include "libs/print/printer_select.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "libs/prep/shared/bounded_copy.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/print_dialog.h"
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
// Handles below this are not passed to FreeLibrary: in the 16-bit Windows convention, LoadLibrary
// results under 32 are error codes.
constexpr win::HMODULE kFirstModuleHandle = 32;

// A missing key gives an empty text, which the callers take as "no entry".
std::string ProfileText(const char* section, const char* key) {
    std::vector<char> buffer(kProfileChars);
    const win::DWORD length = win::GetProfileString(section, key, "", buffer.data(), kProfileChars);
    return std::string(buffer.data(), length);
}

// The parts of a comma-separated profile value, each cut to a record field's width.
std::vector<std::string> CommaParts(std::string_view value) {
    // The result has at least one part, even for an empty value, so callers may use parts[0]
    // unchecked. "A,,B" gives "A", "" and "B".
    std::vector<std::string> parts;
    for (;;) {
        const std::size_t comma = value.find(',');
        parts.emplace_back(value.substr(0, std::min(value.substr(0, comma).size(), kNameChars)));
        if (comma == std::string_view::npos) return parts;
        value.remove_prefix(comma + 1);
    }
}

// Expects the order device, driver, port and at least one part; a missing driver or port stays
// empty.
ProfilePrinter FromParts(const std::vector<std::string>& parts) {
    ProfilePrinter printer;
    printer.device = parts[0];
    if (parts.size() > 1) printer.driver = parts[1];
    if (parts.size() > 2) printer.port = parts[2];
    return printer;
}

template <std::size_t N>
void SetField(char (&field)[N], const std::string& text) {
    // The limit is the smaller of the field's size and 260, the terminator included.
    qmprep::BoundedCopy(field, text.c_str(), std::min(N, kNameChars + 1));
}

// A zeroed, locked settings block of the driver's size (never below the public part) with
// its size fields set.
win::HGLOBAL NewSettingsBlock(long driverSize) {
    // The driver's size covers its private data after the public part. With a public part of 156
    // bytes and a driver size of 1200, dmDriverExtra becomes 1044. Callers check that the size is
    // positive first, since a negative one would turn into a huge total here.
    const std::size_t total = std::max<std::size_t>(static_cast<std::size_t>(driverSize), kPublicSettings);
    const win::HGLOBAL block = win::GlobalAlloc(win::GHND, total);
    if (block == 0) return 0;
    // This lock is left in place on return. Callers lock and unlock once more to get the pointer,
    // and the pointer stays valid because this first lock remains.
    auto* mode = static_cast<win::DEVMODEA*>(win::GlobalLock(block));
    mode->dmSize = static_cast<win::WORD>(kPublicSettings);
    mode->dmDriverExtra = static_cast<win::WORD>(total - kPublicSettings);
    return block;
}

// The single unlock matches the one lock a held block keeps.
void FreeBlock(win::HGLOBAL block) {
    win::GlobalUnlock(block);
    win::GlobalFree(block);
}

// A names block (DEVNAMES and its three texts) for the record's printer.
win::HGLOBAL NewNamesBlock(const PrinterInfo& info) {
    const std::string driver(info.Driver), device(info.Device), port(info.Port);
    // The 3 is for the terminators of the three texts.
    const std::size_t size = sizeof(win::DEVNAMES) + driver.size() + device.size() + port.size() + 3;
    const win::HGLOBAL block = win::GlobalAlloc(win::GHND, size);
    auto* names = block == 0 ? nullptr : static_cast<char*>(win::GlobalLock(block));
    if (names == nullptr) return block;
    auto* head = reinterpret_cast<win::DEVNAMES*>(names);
    // Offsets count from the start of the block. With an 8-byte head and the driver "winspool",
    // the driver is at 8 and the device at 17, after eight characters and a terminator.
    std::size_t at = sizeof(win::DEVNAMES);
    for (auto [text, offset] : {std::pair{&driver, &head->wDriverOffset}, std::pair{&device, &head->wDeviceOffset},
                                std::pair{&port, &head->wOutputOffset}}) {
        *offset = static_cast<win::WORD>(at);
        std::memcpy(names + at, text->c_str(), text->size() + 1);
        at += text->size() + 1;
    }
    win::GlobalUnlock(block);
    return block;
}

// The driver, device and port of a names block.
ProfilePrinter NamesOf(win::HGLOBAL block) {
    ProfilePrinter printer;
    const auto* names = static_cast<const char*>(win::GlobalLock(block));
    // A block that can't be locked gives three empty names. Otherwise the texts are copied into
    // strings before the unlock, so the result outlives the block.
    if (names == nullptr) return printer;
    const auto* head = reinterpret_cast<const win::DEVNAMES*>(names);
    printer.driver = names + head->wDriverOffset;
    printer.device = names + head->wDeviceOffset;
    printer.port = names + head->wOutputOffset;
    win::GlobalUnlock(block);
    return printer;
}

// Takes a settings block the dialog gave as the record's own, locked while held.
void AdoptSettings(PrinterInfo& info, win::HGLOBAL block) {
    // The old block is freed first, so the new one must be a different block; SetQMPrinter
    // compares the handles before calling. The lock taken next keeps the pointers that
    // HeldSettings gives out valid.
    FreeSettings(info);
    win::GlobalLock(block);
    info.Settings = win::GlobalHandleValue(block);
    info.Status = kSettingsHeld;
}

// The names of a newly chosen printer: its [devices] entry, else the dialog's.
void TakeChosenPrinter(PrinterInfo& info, const ProfilePrinter& chosen) {
    SetField(info.Device, chosen.device);
    // An entry has the form "driver,port", such as "winspool,Ne00:". When it has no comma, the
    // port is the one the dialog gave.
    const std::string entry = ProfileText("devices", chosen.device.c_str());
    if (entry.empty()) {
        SetField(info.Driver, chosen.driver);
        SetField(info.Port, chosen.port);
        return;
    }
    const std::vector<std::string> parts = CommaParts(entry);
    SetField(info.Driver, parts[0]);
    SetField(info.Port, parts.size() > 1 ? parts[1] : chosen.port);
}

// Settings of the driver's size for the record's printer, merged with those held.
void RefreshSettings(win::HWND owner, PrinterInfo& info) {
    win::HANDLE printer = 0;
    if (!win::OpenPrinter(info.Device, &printer, nullptr)) return;
    // With no buffers and mode 0, DocumentProperties returns the number of bytes the driver needs,
    // or a negative value on failure.
    const long size = win::DocumentProperties(owner, printer, info.Device, nullptr, nullptr, 0);
    const win::DEVMODEA* held = HeldSettings(info);
    // A held block that is already large enough is kept as it is. A negative size also makes this
    // true through the unsigned cast, which is why the size is tested again below.
    const bool small =
        held == nullptr || win::GlobalSize(win::GlobalFromHandleValue(info.Settings)) < static_cast<std::size_t>(size);
    if (size > 0 && small) {
        const win::HGLOBAL block = NewSettingsBlock(size);
        auto* mode = block == 0 ? nullptr : static_cast<win::DEVMODEA*>(win::GlobalLock(block));
        if (mode != nullptr) {
            win::GlobalUnlock(block);
            // The held settings are merged in when there are some; otherwise the driver fills in
            // its defaults.
            const win::DWORD how = win::DM_OUT_BUFFER | (held != nullptr ? win::DM_IN_BUFFER : 0);
            if (win::DocumentProperties(owner, printer, info.Device, mode, held, how) == win::IDOK) {
                // The old block is the input of the call above, so it can be freed only now. If
                // the call fails, the new block is dropped and the record keeps what it had.
                FreeSettings(info);
                info.Settings = win::GlobalHandleValue(block);
                info.Status = kSettingsHeld;
            } else {
                FreeBlock(block);
            }
        }
    }
    win::ClosePrinter(printer);
}

}  // namespace

// Gives null unless Status says the settings are held, even if Settings is not 0. The pointer is
// good until the record's block is freed or replaced, so don't keep it across SetDevice,
// ChangeDevice or SetQMPrinter.
win::DEVMODEA* HeldSettings(const PrinterInfo& info) {
    if (info.Status != kSettingsHeld || info.Settings == 0) return nullptr;
    const win::HGLOBAL block = win::GlobalFromHandleValue(info.Settings);
    auto* mode = static_cast<win::DEVMODEA*>(win::GlobalLock(block));
    if (mode != nullptr) win::GlobalUnlock(block);  // stays locked by its holder
    return mode;
}

win::HDC GetPrinterDC(const PrinterInfo* info) {
    if (info == nullptr) return 0;
    // Without held settings the null pointer makes CreateDC use the driver's defaults. The caller
    // owns the device context and must delete it.
    return win::CreateDC(info->Driver, info->Device, info->Port, HeldSettings(*info));
}

bool DefaultProfilePrinter(ProfilePrinter& printer) {
    const std::string device = ProfileText("windows", "device");
    if (!device.empty()) {
        printer = FromParts(CommaParts(device));
        return true;
    }
    std::vector<char> keys(kProfileChars);
    // A null key asks for the section's key names, each ended by a null character. Building a
    // string from the buffer stops at the first null and so takes the first printer.
    win::GetProfileString("devices", nullptr, "", keys.data(), kProfileChars);
    const std::string first(keys.data());
    if (first.empty()) return false;
    std::vector<std::string> parts = CommaParts(ProfileText("devices", first.c_str()));
    // The entry lacks the printer's name, so it is put in front to give the order FromParts
    // expects: "winspool,Ne00:" under "PrinterA" becomes "PrinterA", "winspool", "Ne00:".
    if (parts[0] != first) parts.insert(parts.begin(), first.substr(0, kNameChars));
    printer = FromParts(parts);
    return true;
}

void QMGetDefaultPrinter(win::HWND owner, PrinterInfo* info) {
    ProfilePrinter printer;
    // With no default printer the record is left untouched.
    if (info == nullptr || !DefaultProfilePrinter(printer)) return;
    ReleasePrinterDriver(*info);
    SetField(info->Device, printer.device);
    SetField(info->Driver, printer.driver);
    SetField(info->Port, printer.port);
    // Without a port the driver is not asked for settings, and the Status set by
    // ReleasePrinterDriver keeps HeldSettings from giving out an earlier block.
    if (!printer.port.empty()) SetDevice(owner, info);
}

void SetDevice(win::HWND owner, PrinterInfo* info) {
    if (info == nullptr) return;
    ReleasePrinterDriver(*info);
    // Status moves in steps: not found, then released if an old block was dropped, then held once
    // the driver has filled a new one. An early return leaves one of the first two. This must
    // follow ReleasePrinterDriver, which sets Status itself.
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
            // Stored before it is filled. If the driver then fails, Status is not "held", so
            // HeldSettings ignores the block, and the next FreeSettings releases it.
            info->Settings = win::GlobalHandleValue(block);
            if (win::DocumentProperties(owner, printer, info->Device, mode, nullptr, win::DM_OUT_BUFFER) == win::IDOK)
                info->Status = kSettingsHeld;
        }
    }
    info->Handle = 0;
    win::ClosePrinter(printer);
}

// A null source keeps the target's names and just fetches its settings again. The result is 1 for
// any target, even when SetDevice finds no such printer; Status tells that.
int32_t ChangeDevice(win::HWND owner, PrinterInfo* target, const PrinterInfo* source) {
    if (target == nullptr) return 0;
    ReleasePrinterDriver(*target);
    if (source != nullptr) {
        // strnlen bounds the read in case a field has no terminator.
        SetField(target->Device, std::string(source->Device, strnlen(source->Device, kNameChars)));
        SetField(target->Driver, std::string(source->Driver, strnlen(source->Driver, kNameChars)));
        SetField(target->Port, std::string(source->Port, strnlen(source->Port, kNameChars)));
    }
    SetDevice(owner, target);
    return 1;
}

int32_t SetQMPrinter(win::HWND owner, PrinterInfo* info) {
    if (info == nullptr) return 0;
    win::PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.Flags = win::PD_PRINTSETUP | win::PD_NOPAGENUMS | win::PD_DISABLEPRINTTOFILE;
    std::string saved;
    // With settings held, the dialog opens on the record's printer. Otherwise the device name is
    // cleared and "saved" stays empty, so a named choice counts as new; cancelling then leaves the
    // name empty.
    if (info->Status == kSettingsHeld && info->Settings != 0) {
        saved.assign(info->Device, strnlen(info->Device, kNameChars));
        dialog.hDevMode = win::GlobalFromHandleValue(info->Settings);
        dialog.hDevNames = NewNamesBlock(*info);
    } else {
        info->Device[0] = '\0';
    }
    const win::HGLOBAL ownNames = dialog.hDevNames;
    const bool chosen = win::PrintDlg(&dialog) != win::FALSE && dialog.hDevNames != 0;
    if (chosen) {
        if (info->Handle >= kFirstModuleHandle) win::FreeLibrary(info->Handle);
        info->Handle = 0;
        // Done before RefreshSettings, which merges the settings held at that point into the new
        // block, so the user's choices in the dialog are carried over.
        if (dialog.hDevMode != 0 && win::GlobalHandleValue(dialog.hDevMode) != info->Settings)
            AdoptSettings(*info, dialog.hDevMode);
        const ProfilePrinter names = NamesOf(dialog.hDevNames);
        // When the same printer is chosen again, its names stay and no further driver call is
        // needed.
        if (names.device != saved) {
            TakeChosenPrinter(*info, names);
            RefreshSettings(owner, *info);
        }
    } else if (dialog.hDevMode != 0 && win::GlobalHandleValue(dialog.hDevMode) != info->Settings) {
        win::GlobalFree(dialog.hDevMode);
    }
    if (dialog.hDevNames != 0) win::GlobalFree(dialog.hDevNames);
    if (ownNames != 0 && ownNames != dialog.hDevNames) win::GlobalFree(ownNames);
    return chosen ? 1 : 0;
}

void SetDeviceJ(PrinterInfo* info, int32_t copies, int32_t orientation, int32_t colour) {
    if (info == nullptr) return;
    // The values go straight into the held block, so the next GetPrinterDC for this record passes
    // them on. Without held settings nothing changes.
    win::DEVMODEA* mode = HeldSettings(*info);
    if (mode == nullptr) return;
    mode->dmCopies = static_cast<int16_t>(copies);
    mode->dmOrientation = static_cast<int16_t>(orientation);
    mode->dmColor = static_cast<int16_t>(colour);
}

int32_t GetDefaultPrinterJ(char* buf, int32_t len) {
    ProfilePrinter printer;
    if (buf == nullptr || len < 0 || !DefaultProfilePrinter(printer)) return 0;
    // len leaves out the terminator, so buf must have room for len + 1 bytes.
    qmprep::BoundedCopy(buf, printer.device.c_str(), static_cast<std::size_t>(len) + 1);
    return 1;
}

int32_t SetDefaultPrinterJ(const char* name, bool broadcast) {
    win::BOOL written = win::FALSE;
    if (name != nullptr) {
        // The entry is joined to the name, giving "PrinterA,winspool,Ne00:", the form
        // DefaultProfilePrinter reads back. A name that is not listed writes nothing and the
        // result is FALSE.
        const std::string value = ProfileText("Devices", name);
        if (!value.empty())
            written = win::WriteProfileString("windows", "device", (std::string(name) + "," + value).c_str());
    }
    // Current Windows names no section in the notice.
    if (broadcast)
        win::SendMessageTimeout(win::HWND_BROADCAST, win::WM_SETTINGCHANGE, 0, 0, win::SMTO_ABORTIFHUNG, 1000, nullptr);
    return written;
}

// The settings block is not freed here, but the new Status puts it out of HeldSettings' reach
// until a caller frees or replaces it.
void ReleasePrinterDriver(PrinterInfo& info) {
    if (info.Handle >= kFirstModuleHandle) win::FreeLibrary(info.Handle);
    info.Handle = 0;
    info.Status = kSettingsReleased;
}

// Status is left to the caller. Zeroing Settings makes a second call harmless.
void FreeSettings(PrinterInfo& info) {
    if (info.Settings != 0) FreeBlock(win::GlobalFromHandleValue(info.Settings));
    info.Settings = 0;
}

}  // namespace qmprint
