// The export of the web table of contents.
#include "libs/abi/QmPrep32.h"
#include "libs/prep/export_run.h"
#include "libs/prep/web_toc.h"

// Fills the job in the order of WebJob's members, which the braces depend on. The lambda borrows
// this local job by reference, so RunExport has to call it before returning.
QM_EXPORT int32_t QMAPI ProcessWebJob(uint32_t hWnd, uint32_t flags, const char* master, const char* srcDir,
                                      const char* outFile, const char* titleFormat, const char* headingFormat,
                                      const char* introduction, const char* endText) {
    const qmprep::WebJob job{flags, master, srcDir, outFile, titleFormat, headingFormat, introduction, endText};
    return qmprep::RunExport(0, [&] { return qmprep::WriteWebTableOfContents(static_cast<win::HWND>(hWnd), job); });
}
