/*
 * Implements the GDI print job calls on a device context. The context's docOpen and pageOpen flags
 * enforce the order document, page, end of page, end of document, and the surface behind it does
 * the actual output. Calls out of order return SP_ERROR without reaching the surface. An abort
 * procedure, if set, is asked after each page that ends well and can cancel the whole document.
 */
#include "platform/gdi/print_job.h"

#include <cstring>

#include "platform/gdi/dc_object.h"
#include "platform/last_error.h"
#include "platform/state.h"

namespace win {

namespace {

// The shared pointer keeps the context object alive for the whole call, even across the abort
// procedure.
std::shared_ptr<gdi::DeviceContext> Printer(HDC hdc) {
    const auto dc = gdi::FindDc(hdc);
    if (!dc) SetLastError(ERROR_INVALID_HANDLE);
    return dc;
}

int Abort(gdi::DeviceContext& dc) {
    dc.surface->AbortDoc();
    dc.docOpen = dc.pageOpen = false;
    return SP_APPABORT;
}

// Print job identifiers count up from 1 in each process, as a spooler's do from its start.
int& JobCount() {
    static int jobs = 0;
    return jobs;
}

// Runs during static initialisation; after a state reset the next job is number 1 again.
const bool kJobsRegistered = [] {
    RegisterStateReset([] { JobCount() = 0; });
    return true;
}();

}  // namespace

int StartDoc(HDC hdc, const DOCINFOA* doc) {
    const auto dc = Printer(hdc);
    if (!dc || doc == nullptr || dc->docOpen) return SP_ERROR;
    gdi::DocStart start;
    if (doc->lpszDocName != nullptr) start.docName = doc->lpszDocName;
    if (doc->lpszOutput != nullptr) start.output = doc->lpszOutput;
    const int result = dc->surface->StartDoc(start);
    // The flags and the job number change only once the surface accepts, so a refused start uses
    // up no number.
    if (result <= 0) return result;
    dc->docOpen = true;
    dc->pages = 0;
    return ++JobCount();
}

int StartPage(HDC hdc) {
    const auto dc = Printer(hdc);
    if (!dc || !dc->docOpen || dc->pageOpen) return SP_ERROR;
    const int result = dc->surface->StartPage();
    if (result > 0) dc->pageOpen = true, ++dc->pages;
    return result;
}

int EndPage(HDC hdc) {
    const auto dc = Printer(hdc);
    if (!dc || !dc->pageOpen) return SP_ERROR;
    // Cleared before the surface is called, so the page counts as closed even if writing it fails.
    dc->pageOpen = false;
    const int result = dc->surface->EndPage();
    if (result <= 0) return result;
    // Zero from the procedure aborts the document, and EndPage then returns SP_APPABORT.
    if (dc->abortProc != nullptr && !dc->abortProc(hdc, 0)) return Abort(*dc);
    return result;
}

int EndDoc(HDC hdc) {
    const auto dc = Printer(hdc);
    if (!dc || !dc->docOpen) return SP_ERROR;
    // An open page is ended directly on the surface, without asking the abort procedure.
    if (dc->pageOpen) dc->surface->EndPage();
    dc->docOpen = dc->pageOpen = false;
    return dc->surface->EndDoc();
}

int AbortDoc(HDC hdc) {
    const auto dc = Printer(hdc);
    if (!dc || !dc->docOpen) return SP_ERROR;
    Abort(*dc);
    return 1;
}

int SetAbortProc(HDC hdc, ABORTPROC proc) {
    const auto dc = Printer(hdc);
    if (!dc) return SP_ERROR;
    // Null removes the procedure; EndPage then skips the question.
    dc->abortProc = proc;
    return 1;
}

int Escape(HDC hdc, int escape, int inputSize, LPCSTR input, void*) {
    const auto dc = Printer(hdc);
    if (!dc) return 0;
    if (escape == QUERYESCSUPPORT) {
        int asked = 0;
        if (input != nullptr && inputSize >= int(sizeof asked)) std::memcpy(&asked, input, sizeof asked);
        return asked == PASSTHROUGH || asked == QUERYESCSUPPORT ? 1 : 0;
    }
    if (escape != PASSTHROUGH) return 0;
    if (input == nullptr || inputSize < 2) return SP_ERROR;
    // The data starts with a 16-bit count, low byte first: bytes 44 and 1 mean 44 + 256 = 300, so
    // inputSize must be at least 302. The unsigned casts keep bytes above 127 from turning
    // negative.
    const int count = static_cast<unsigned char>(input[0]) | (static_cast<unsigned char>(input[1]) << 8);
    if (count > inputSize - 2) return SP_ERROR;
    return dc->surface->Passthrough(std::string_view(input + 2, std::size_t(count))) ? count : SP_ERROR;
}

}  // namespace win
