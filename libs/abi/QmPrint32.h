#pragma once
// The exports of libQmPrint32.so, the printing library, that other deliverables bind by
// name: plain C functions over the 8-bit records of records.h, 8-bit NUL-terminated texts
// and 32-bit handles.
#include <cstdint>

#include "libs/abi/qmapi.h"
#include "libs/abi/records.h"

// The library entry: keeps the instance handle as the module handle; always 1.
QM_EXPORT int32_t QMAPI DllMain(uint32_t hInstance, uint32_t reason, void* reserved);

// Printing a job or master from its print folder, one tagged file, or one file of the
// running job. `Seclist` and `Tpllist` are name lists, each name NUL-ended, the list
// ended by an empty name.
QM_EXPORT int32_t QMAPI PrintJob(uint32_t hWnd, PrinterInfo* info, PrintFormat* format, const char* Seclist,
                                 const char* Tpllist, int32_t IsJob, const char* wrkDir);
QM_EXPORT int32_t QMAPI PrintDiskFile(uint32_t hWnd, PrinterInfo* info, PrintFormat* format, const char* wrkDir);
QM_EXPORT int32_t QMAPI PrintFile(uint32_t hWnd, const char* path, int32_t firstPage, PrintFormat* format,
                                  const PrintFormat* override_, int32_t bSkipHdrFtr);

// The header and footer lines with their variables replaced, in place.
QM_EXPORT void QMAPI FillInHeaderFooter(PrintFormat* format, int32_t bSkipHdrFtr, int32_t iPage, const char* lpSection);

// Printer selection over the printer record.
QM_EXPORT uint32_t QMAPI GetPrinterDC(PrinterInfo* info);
QM_EXPORT void QMAPI QMGetDefaultPrinter(uint32_t hWnd, PrinterInfo* info);
QM_EXPORT void QMAPI SetDevice(uint32_t hWnd, PrinterInfo* info);
QM_EXPORT int32_t QMAPI ChangeDevice(uint32_t hWnd, PrinterInfo* target, const PrinterInfo* source);
QM_EXPORT int32_t QMAPI SetQMPrinter(uint32_t hWnd, PrinterInfo* info);
QM_EXPORT int32_t QMAPI GetDefaultPrinterJ(char* buf, int32_t len);
QM_EXPORT int32_t QMAPI SetDefaultPrinterJ(const char* name, int32_t bBroadcast);
QM_EXPORT void QMAPI SetDeviceJ(uint32_t hWnd, PrinterInfo* info, int32_t copies, int32_t orientation, int32_t colour);

// The font-family callback of font enumeration: 1 to go on, 0 to stop.
QM_EXPORT int32_t QMAPI EnumFontFamProc(const void* logFont, const void* textMetric, uint32_t fontType,
                                        intptr_t ownerWindow);
