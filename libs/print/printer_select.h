#pragma once
// The printer record the explorer keeps: the default printer from the Windows profile,
// the printer's settings block (a DEVMODE in movable global memory, locked while held),
// the print set-up dialog and the printer's device context. The settings block and any
// driver module named in the record belong to these functions.
#include <cstdint>
#include <string>

#include "libs/abi/records.h"
#include "platform/win_types.h"

namespace qmprint {

// Status of a record: settings of Device held; driver released or no settings; the last
// attempt to load settings found none.
constexpr int16_t kSettingsHeld = 0;
constexpr int16_t kSettingsReleased = -1;
constexpr int16_t kSettingsNotFound = -2;

// The settings block of a record while Status says it is held, else null.
win::DEVMODEA* HeldSettings(const PrinterInfo& info);

// A printer device context for the record's names and settings; 0 for a null record or
// when the printer cannot be reached.
win::HDC GetPrinterDC(const PrinterInfo* info);

// The default printer from [windows] device, else the first printer of [devices]: its
// device, driver and port (each at most 259 characters); false when there is none.
struct ProfilePrinter {
    std::string device;
    std::string driver;
    std::string port;
};
bool DefaultProfilePrinter(ProfilePrinter& printer);

// Fills the record with the default printer and loads its settings (only when a port was
// found). Nothing changes for a null record or when there is no printer.
void QMGetDefaultPrinter(win::HWND owner, PrinterInfo* info);

// Loads the settings of the record's printer into a new block; Status tells the outcome.
void SetDevice(win::HWND owner, PrinterInfo* info);

// Releases the target's driver, takes the source's names and loads their settings; 0 for
// a null target, else 1.
int32_t ChangeDevice(win::HWND owner, PrinterInfo* target, const PrinterInfo* source);

// The print set-up dialog (page numbers and printing to file off) seeded with the record:
// on OK the record takes the chosen printer, its names and settings, and the result is 1;
// cancelled, 0 (a record without held settings is left with an empty device name).
int32_t SetQMPrinter(win::HWND owner, PrinterInfo* info);

// Writes copies, orientation and colour into the held settings; nothing unless held.
void SetDeviceJ(PrinterInfo* info, int32_t copies, int32_t orientation, int32_t colour);

// The default printer's device name, at most `len` characters (`buf` holds len + 1); 1, or
// 0 for a null buffer or when there is no printer.
int32_t GetDefaultPrinterJ(char* buf, int32_t len);

// Makes the printer of [devices] `name` the default; nonzero when the profile was written.
// With `broadcast` every top-level window hears of the change.
int32_t SetDefaultPrinterJ(const char* name, bool broadcast);

// Frees a driver module named in the record, clears it and marks the settings released;
// the settings block stays.
void ReleasePrinterDriver(PrinterInfo& info);

// Frees the record's settings block, if any.
void FreeSettings(PrinterInfo& info);

}  // namespace qmprint
