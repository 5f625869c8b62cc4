/*
 * Writes a print document through cairo as PDF or PostScript and adds to a PDF what the
 * pass-through marks ask for. StartDoc opens the target and the cairo surface; from then on
 * cairo's output arrives at the Write callback, which passes it to the file or the sink. Marks are
 * gathered page by page: outline entries go to cairo at EndDoc, while links, destinations and the
 * page mode are appended as an update once cairo has finished. EndDoc, AbortDoc and the destructor
 * all end in Close, which either puts the document in place or drops it.
 */
#include "platform/gdi/pdf_surface.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/gdi/cairo_canvas.h"
#include "platform/gdi/pdf_marks.h"
#include "platform/gdi/pdf_update.h"
#include "platform/gdi/postscript_marks.h"
#include "platform/gdi/print_job.h"
#include "platform/last_error.h"

namespace win::gdi {

namespace {

constexpr double kPointsPerInch = 72.0;

struct Paper {
    int size;
    int width, height;  // points
};
// Keyed by dmPaperSize and all portrait; WithSettings turns the sides afterwards when the settings
// ask for landscape.
constexpr Paper kPapers[] = {{1, 612, 792}, {5, 612, 1008}, {9, 595, 842}, {3, 792, 1224}, {8, 842, 1191}};

// A document on cairo's PDF surface, or on its PostScript surface when the output file is
// a ".ps" file.
class PdfSurface : public CairoCanvas {
public:
    PdfSurface(const PageSetup& page, std::shared_ptr<DocumentSink> sink) : page_(page), sink_(std::move(sink)) {}
    // A document still open is dropped, not finished; with none open Close returns at once.
    ~PdfSurface() override { Close(false); }

    DeviceCaps Caps() const override { return PrinterCaps(page_); }

    int StartDoc(const DocStart& doc) override {
        if (pdf_ != nullptr) return SP_ERROR;
        // The target comes before the cairo surface, because Write needs the writer or sink as
        // soon as cairo emits bytes.
        if (!OpenTarget(doc)) return DocumentFailure();
        if (!sink_ && EndsWithNoCase(doc.output, ".ps")) {
            // Set before the surface is created, since Write looks at ps_ to decide which way the
            // bytes go.
            ps_.emplace(page_.heightPoints, page_.dpi);
            pdf_ = cairo_ps_surface_create_for_stream(&PdfSurface::Write, this, page_.widthPoints, page_.heightPoints);
            cairo_ps_surface_dsc_comment(pdf_, ("%%Title: " + DscText(doc.docName)).c_str());
        } else {
            ps_.reset();
            pdf_ = cairo_pdf_surface_create_for_stream(&PdfSurface::Write, this, page_.widthPoints, page_.heightPoints);
            cairo_pdf_surface_set_metadata(pdf_, CAIRO_PDF_METADATA_TITLE, Cp1252ToUtf8(doc.docName).c_str());
        }
        // The factor from device units to points: at 600 dpi it is 72 / 600 = 0.12, so 600 units
        // make one inch.
        Attach(cairo_create(pdf_), kPointsPerInch / page_.dpi);
        // The same surface can print several documents, so what the last one gathered is cleared
        // here.
        pages_ = 0;
        additions_ = {};
        outline_.clear();
        return 1;
    }

    // Counted at the start, so marks that arrive while the page is drawn carry its number, from 1.
    int StartPage() override { return pdf_ == nullptr ? SP_ERROR : (++pages_, 1); }

    int EndPage() override {
        if (pdf_ == nullptr) return SP_ERROR;
        cairo_show_page(Context());
        // A write that failed inside cairo's callback shows up here, so the caller learns of it at
        // the next page end.
        return Healthy() ? 1 : DocumentFailure();
    }

    int EndDoc() override {
        if (pdf_ == nullptr) return SP_ERROR;
        // Must come before Close, as cairo writes the outline when the surface is finished.
        if (!ps_) AddOutline();
        const bool finished = Close(true);
        return finished ? 1 : DocumentFailure();
    }

    int AbortDoc() override {
        if (pdf_ == nullptr) return SP_ERROR;
        Close(false);
        return 1;
    }

    // Inside a document only the paper changes, from the next page on.
    bool Reset(const DEVMODEA* dm) override {
        const PageSetup next = WithSettings(page_, dm);
        // With no document open the whole set-up may change, dpi and colour included. Once one is
        // open, the context's scale is fixed by the dpi of StartDoc, so only the paper follows.
        if (pdf_ == nullptr) return page_ = next, true;
        // The PostScript marks were given the page height at StartDoc, so a change of paper is
        // refused.
        if (ps_) return false;
        page_.widthPoints = next.widthPoints;
        page_.heightPoints = next.heightPoints;
        cairo_pdf_surface_set_size(pdf_, page_.widthPoints, page_.heightPoints);
        return true;
    }

    bool Passthrough(std::string_view bytes) override {
        if (pdf_ == nullptr) return false;
        // PostScript keeps the bytes with their page number and reports success; the PDF path
        // below reports whether it recognised at least one mark.
        if (ps_) return ps_->Add(pages_, bytes), true;
        const std::vector<PdfMark> marks = ParsePdfMarks(bytes);
        for (const PdfMark& mark : marks) Take(mark);
        return !marks.empty();
    }

private:
    double Points(double device) const { return device * kPointsPerInch / page_.dpi; }

    bool OpenTarget(const DocStart& doc) {
        failed_ = false;
        if (sink_) return sink_->start(doc.docName);
        if (doc.output.empty()) return SetLastError(ERROR_INVALID_PARAMETER), false;
        writer_ = std::make_unique<AtomicWriter>(doc.output);
        if (!writer_->IsOpen()) return writer_.reset(), false;
        return true;
    }

    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
        auto* self = static_cast<PdfSurface*>(closure);
        const std::string_view bytes(reinterpret_cast<const char*>(data), length);
        // Success is reported while bytes are dropped, so that cairo can finish its surface
        // without an error.
        if (self->discarding_) return CAIRO_STATUS_SUCCESS;
        if (self->ps_) return self->Stream(self->ps_->Filter(bytes));
        // The updater must see exactly the bytes that go out, in order, because it computes file
        // offsets from their count.
        self->updater_.Observe(bytes);
        return self->Stream(bytes);
    }

    cairo_status_t Stream(std::string_view bytes) {
        // The failure is remembered here too, since Close sends the flushed PostScript bytes
        // without looking at the returned status; Healthy then finds it.
        if (!Put(bytes)) return failed_ = true, CAIRO_STATUS_WRITE_ERROR;
        return CAIRO_STATUS_SUCCESS;
    }

    // A document name as one line of a DSC comment: printable ASCII, others as "?".
    static std::string DscText(const std::string& name) {
        std::string text;
        for (unsigned char c : name) text += c >= 0x20 && c < 0x7F ? char(c) : '?';
        return text;
    }

    bool Put(std::string_view bytes) { return sink_ ? sink_->write(bytes) : writer_->Write(bytes); }

    bool Healthy() const { return !failed_ && cairo_surface_status(pdf_) == CAIRO_STATUS_SUCCESS; }

    // Ends the document: with `keep` it is finished, completed and put in place; without
    // it every byte is dropped and an older file stays.
    bool Close(bool keep) {
        if (pdf_ == nullptr) return false;
        // Set before the surface is finished, because finishing makes cairo write out the rest of
        // the document.
        discarding_ = !keep;
        cairo_destroy(Context());
        // No drawing call may find the destroyed context.
        Attach(nullptr, 1);
        cairo_surface_finish(pdf_);
        if (ps_ && keep) Stream(ps_->Flush());
        // Asked while pdf_ still exists, and after the finish and flush, so that their write
        // errors count.
        bool ok = keep && Healthy();
        cairo_surface_destroy(pdf_);
        pdf_ = nullptr;
        if (ok && !additions_.Empty()) {
            // The update needs cairo's trailer, so it can only be built now, and it must directly
            // follow the last byte. If it cannot be built the document fails instead of losing its
            // links silently.
            const auto update = updater_.Update(additions_);
            ok = update && Put(*update);
        }
        // Byte count and page list start from nothing for the next document.
        updater_ = {};
        discarding_ = false;
        if (sink_) {
            if (ok) ok = sink_->finish();
            else sink_->cancel();
        } else {
            // A writer that is not committed is simply released.
            ok = ok && writer_->Commit();
            writer_.reset();
        }
        return ok;
    }

    void Take(const PdfMark& mark) {
        switch (mark.type) {
            case PdfMark::Type::Link:
                TakeLink(mark);
                break;
            case PdfMark::Type::Destination:
                if (!mark.dest.empty()) additions_.destinations.push_back({mark.dest, pages_});
                break;
            case PdfMark::Type::DocView:
                if (mark.pageMode == "UseOutlines") additions_.useOutlines = true;
                break;
            case PdfMark::Type::Outline:
                // Held until EndDoc, when the number of pages is known and target pages can be
                // clamped to it.
                outline_.push_back(mark);
                break;
        }
    }

    // A link rectangle is in device units of the page, measured from its top.
    void TakeLink(const PdfMark& mark) {
        if (!mark.rect || pages_ < 1) return;
        const auto& r = *mark.rect;
        PdfLinkAnnotation link;
        link.page = pages_;
        const double h = page_.heightPoints;
        // Corners may come in any order, so they are sorted, and y is flipped because PDF measures
        // from the bottom. At 600 dpi on a 792 point page, y from 600 to 1200 is 72 to 144 points
        // from the top, so the rectangle runs from 648 up to 720.
        link.rect[0] = Points(std::min(r[0], r[2]));
        link.rect[2] = Points(std::max(r[0], r[2]));
        link.rect[1] = h - Points(std::max(r[1], r[3]));
        link.rect[3] = h - Points(std::min(r[1], r[3]));
        link.launch = mark.action == "Launch";
        link.dest = mark.dest;
        // A /File counts only with GoToR or Launch; otherwise the link stays inside this document.
        // A launch needs a file, any other link a destination.
        link.file = mark.action == "GoToR" || link.launch ? mark.file : std::string();
        if (link.launch ? link.file.empty() : link.dest.empty()) return;
        // Must happen before the next page's dictionary passes the updater, which then lets go of
        // pages without links.
        updater_.KeepPage(link.page);
        additions_.links.push_back(link);
    }

    // The outline marks in order: a /Count of n makes the next n entries its children,
    // closed when n is negative.
    void AddOutline() {
        struct Open {
            int id;
            int left;
        };
        // A stack of entries still awaiting children. For counts 2, 1, 0, 0 the second entry goes
        // under the first, the third under the second; the second is then full and popped, so the
        // fourth goes under the first.
        std::vector<Open> parents;
        for (const PdfMark& m : outline_) {
            while (!parents.empty() && parents.back().left == 0) parents.pop_back();
            const int parent = parents.empty() ? CAIRO_PDF_OUTLINE_ROOT : parents.back().id;
            if (!parents.empty()) --parents.back().left;
            // No page given means page 1, and a page past the end becomes the last one.
            const int page = std::clamp(m.page == 0 ? 1 : m.page, 1, std::max(1, pages_));
            char target[96];
            // The mark's y is measured from the page bottom, cairo's from the top: 700 on a 792
            // point page becomes 92. Without a y the target is the top, 0.
            std::snprintf(target, sizeof target, "page=%d pos=[%.2f %.2f]", page, m.viewX.value_or(0),
                          page_.heightPoints - m.viewY.value_or(page_.heightPoints));
            const int flags = m.count > 0 ? CAIRO_PDF_OUTLINE_FLAG_OPEN : 0;
            const int id = cairo_pdf_surface_add_outline(pdf_, parent, Cp1252ToUtf8(m.title).c_str(), target,
                                                         cairo_pdf_outline_flags_t(flags));
            if (m.count != 0) parents.push_back({id, std::abs(m.count)});
        }
    }

    PageSetup page_;
    std::shared_ptr<DocumentSink> sink_;
    std::unique_ptr<AtomicWriter> writer_;
    cairo_surface_t* pdf_ = nullptr;  // the PDF or PostScript surface of the open document
    // Keeps its value after Close until the next StartDoc, so it tells the document's form only
    // while pdf_ is set.
    std::optional<PostScriptMarks> ps_;
    PdfUpdater updater_;
    PdfAdditions additions_;
    std::vector<PdfMark> outline_;
    int pages_ = 0;
    bool failed_ = false;
    bool discarding_ = false;
};

}  // namespace

DeviceCaps PrinterCaps(const PageSetup& page) {
    // Rounded to the nearest unit: 842 points at 600 dpi are 7016.67, so 7017. Printable and
    // physical size are equal; no margin is kept.
    const auto device = [&](int points) { return int(points * page.dpi / kPointsPerInch + 0.5); };
    DeviceCaps c;
    c.technology = 2;  // DT_RASPRINTER
    c.dpiX = c.dpiY = page.dpi;
    c.physicalWidth = c.horzRes = device(page.widthPoints);
    c.physicalHeight = c.vertRes = device(page.heightPoints);
    c.numColors = page.colour ? -1 : 2;
    c.bitsPixel = page.colour ? 24 : 1;
    return c;
}

// Reads the thread's last error, so it must be called before another call changes that.
int DocumentFailure() { return GetLastError() == ERROR_DISK_FULL ? SP_OUTOFDISK : SP_ERROR; }

PageSetup PageSetupOf(const DEVMODEA* dm) { return WithSettings(PageSetup{}, dm); }

PageSetup WithSettings(PageSetup setup, const DEVMODEA* dm) {
    if (dm == nullptr) return setup;
    for (const Paper& p : kPapers)
        if ((dm->dmFields & DM_PAPERSIZE) && p.size == dm->dmPaperSize)
            setup.widthPoints = p.width, setup.heightPoints = p.height;
    if (dm->dmFields & DM_ORIENTATION) {
        const bool landscape = dm->dmOrientation == DMORIENT_LANDSCAPE;
        // Sides are swapped only when they disagree with the wanted orientation, so applying the
        // same settings twice does not turn the page back. Paper size 9 in landscape gives 842 x
        // 595.
        if (landscape != (setup.widthPoints > setup.heightPoints)) std::swap(setup.widthPoints, setup.heightPoints);
    }
    // Windows' symbolic qualities such as DMRES_HIGH are negative and leave the dpi as it is.
    if ((dm->dmFields & DM_PRINTQUALITY) && dm->dmPrintQuality > 0)
        setup.dpi = std::clamp<int>(dm->dmPrintQuality, 72, 2400);
    if (dm->dmFields & DM_COLOR) setup.colour = dm->dmColor != DMCOLOR_MONOCHROME;
    return setup;
}

std::shared_ptr<Surface> MakePdfSurface(const PageSetup& page, std::shared_ptr<DocumentSink> sink) {
    return std::make_shared<PdfSurface>(page, std::move(sink));
}

}  // namespace win::gdi
