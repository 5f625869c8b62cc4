// The library's exports: each runs its routine under the export guard, so no C++
// exception crosses into the caller.
#include "libs/abi/QmPrint32.h"
#include "libs/common/export_guard.h"
#include "libs/common/module_entry.h"
#include "libs/prep/shared/bounded_copy.h"
#include "libs/print/header_footer.h"
#include "libs/print/job_driver.h"
#include "libs/print/print_error.h"
#include "libs/print/printer_select.h"
#include "tagformat/tag_format.h"

QM_DEFINE_LIBRARY_ENTRY()

using qmcommon::ExportGuard;

// Rewrites the four lines in the caller's record. The general variables go first, then page and
// section; a negative page or a null section leaves its variable in the text, where a later call
// can still fill it.
QM_EXPORT void QMAPI FillInHeaderFooter(PrintFormat* format, int32_t bSkipHdrFtr, int32_t iPage,
                                        const char* lpSection) {
    if (format == nullptr) return;
    ExportGuard([&] {
        for (char* line : {format->Header1, format->Header2, format->Footer1, format->Footer2}) {
            // With the skip flag the line is emptied here, so the steps below have nothing to
            // fill.
            qmprint::FillHeaderFooterVariables(*format, line, bSkipHdrFtr != 0);
            if (iPage < 0 && lpSection == nullptr) continue;
            const std::string filled = qmprint::FillPageAndSection(line, iPage, lpSection);
            // The filled text is a separate string, already cut to 127 characters, so it fits the
            // field together with its NUL.
            qmprep::BoundedCopy(line, filled.c_str(), qmprint::kHeaderLineSize);
        }
    });
}

QM_EXPORT int32_t QMAPI PrintJob(uint32_t hWnd, PrinterInfo* info, PrintFormat* format, const char* Seclist,
                                 const char* Tpllist, int32_t IsJob, const char* wrkDir) {
    // The guard's first argument is the result when the routine throws. It is an error code here,
    // where the caller tests for one, and 0 in the exports that report failure as 0.
    return ExportGuard<int32_t>(qmprint::kPrintGeneral,
                                [&] { return qmprint::PrintJob(hWnd, info, format, Seclist, Tpllist, IsJob, wrkDir); });
}

QM_EXPORT int32_t QMAPI PrintDiskFile(uint32_t hWnd, PrinterInfo* info, PrintFormat* format, const char* wrkDir) {
    return ExportGuard<int32_t>(0, [&] { return qmprint::PrintDiskFile(hWnd, info, format, wrkDir); });
}

QM_EXPORT int32_t QMAPI PrintFile(uint32_t hWnd, const char* path, int32_t firstPage, PrintFormat* format,
                                  const PrintFormat* override_, int32_t bSkipHdrFtr) {
    // Works while a job holds its device context, since the routine prints on that one; otherwise
    // it shows a message and returns kPrintGeneral. On success the result is the page number that
    // follows the last page printed.
    return ExportGuard<int32_t>(qmprint::kPrintGeneral, [&] {
        return qmprint::PrintFile(hWnd, path, firstPage, format, override_, bSkipHdrFtr != 0);
    });
}

QM_EXPORT uint32_t QMAPI GetPrinterDC(PrinterInfo* info) {
    // The fallback 0 is the null device context, which OpenJobDevice also takes as a failure.
    return ExportGuard<uint32_t>(0, [&] { return qmprint::GetPrinterDC(info); });
}

QM_EXPORT void QMAPI QMGetDefaultPrinter(uint32_t hWnd, PrinterInfo* info) {
    ExportGuard([&] { qmprint::QMGetDefaultPrinter(hWnd, info); });
}

QM_EXPORT void QMAPI SetDevice(uint32_t hWnd, PrinterInfo* info) {
    ExportGuard([&] { qmprint::SetDevice(hWnd, info); });
}

QM_EXPORT int32_t QMAPI ChangeDevice(uint32_t hWnd, PrinterInfo* target, const PrinterInfo* source) {
    return ExportGuard<int32_t>(0, [&] { return qmprint::ChangeDevice(hWnd, target, source); });
}

QM_EXPORT int32_t QMAPI SetQMPrinter(uint32_t hWnd, PrinterInfo* info) {
    return ExportGuard<int32_t>(0, [&] { return qmprint::SetQMPrinter(hWnd, info); });
}

QM_EXPORT int32_t QMAPI GetDefaultPrinterJ(char* buf, int32_t len) {
    return ExportGuard<int32_t>(0, [&] { return qmprint::GetDefaultPrinterJ(buf, len); });
}

QM_EXPORT int32_t QMAPI SetDefaultPrinterJ(const char* name, int32_t bBroadcast) {
    return ExportGuard<int32_t>(0, [&] { return qmprint::SetDefaultPrinterJ(name, bBroadcast != 0); });
}

// The window handle is unnamed because it is not used; it keeps its place in the exported
// parameter list.
QM_EXPORT void QMAPI SetDeviceJ(uint32_t, PrinterInfo* info, int32_t copies, int32_t orientation, int32_t colour) {
    ExportGuard([&] { qmprint::SetDeviceJ(info, copies, orientation, colour); });
}

QM_EXPORT int32_t QMAPI EnumFontFamProc(const void* logFont, const void* textMetric, uint32_t fontType,
                                        intptr_t ownerWindow) {
    // Windows stops a font enumeration when its callback returns 0, so an exception ends the
    // enumeration.
    return ExportGuard<int32_t>(0, [&] {
        return tagformat::EnumFontFamProc(static_cast<const win::LOGFONTA*>(logFont),
                                          static_cast<const win::TEXTMETRICA*>(textMetric), fontType, ownerWindow);
    });
}
