// A stand-in for libQmPrint32.so with the exports the explorer calls: each fills what it is
// given in a way a test can see.
#include <cstdio>
#include <cstring>

#include "libs/abi/QmPrint32.h"
#include "libs/abi/qmapi.h"
#include "libs/abi/records.h"

namespace {
// Zeros fill the rest of the member after a short text, but a text that fills the member gets no
// closing zero.
void Put(char* member, std::size_t size, const char* text) { std::strncpy(member, text, size); }
}  // namespace

QM_EXPORT void FillInHeaderFooter(PrintFormat* format, int32_t skip, int32_t page, const char* section) {
    // Page and skip appear in the reverse of their argument order: skip 2, page 3 and section "A"
    // give "A page 3 skip 2".
    std::snprintf(format->Header1, sizeof format->Header1, "%s page %d skip %d",
                  section == nullptr ? "(null)" : section, page, skip);
}
QM_EXPORT void QMGetDefaultPrinter(uint32_t, PrinterInfo* info) {
    Put(info->Device, sizeof info->Device, "Default Printer");
    Put(info->Driver, sizeof info->Driver, "winspool");
    Put(info->Port, sizeof info->Port, "LPT1:");
    info->Handle = 5;
    info->Settings = 0;
    // The status tells the calls apart: -2 here, 0 from SetDevice and -1 from SetQMPrinter.
    info->Status = -2;
}
// An empty device name yields 0, so the result shows whether the record's text arrived.
QM_EXPORT uint32_t GetPrinterDC(PrinterInfo* info) { return info->Device[0] == '\0' ? 0 : 77; }
QM_EXPORT int32_t PrintDiskFile(uint32_t, PrinterInfo*, PrintFormat* format, const char* wrkDir) {
    Put(format->Status, sizeof format->Status, wrkDir);
    return 3;
}
QM_EXPORT int32_t PrintJob(uint32_t, PrinterInfo*, PrintFormat* format, const char*, const char*, int32_t isJob,
                           const char*) {
    // Narrowed to 16 bits to fit the member, so small values of isJob come back unchanged.
    format->copies = static_cast<int16_t>(isJob);
    return 1;
}
QM_EXPORT void SetDevice(uint32_t, PrinterInfo* info) {
    info->Settings = 4096;
    info->Status = 0;
}
// The record is written even when the window is 0 and the call reports failure.
QM_EXPORT int32_t SetQMPrinter(uint32_t hWnd, PrinterInfo* info) {
    info->Status = -1;
    return hWnd == 0 ? 0 : 1;
}
