/*
 * Prints documents to files, as PNG pages or as a PDF. One surface draws each page on a white
 * cairo image, streams it to that page's writer at the end of the page, and commits the writers
 * together when the document ends. The other surface owns a PDF and a PNG surface, picks one by
 * the output name when a document starts, and forwards drawing and page calls to it. Calls must
 * run StartDoc, then StartPage and EndPage for each page, then EndDoc or AbortDoc.
 */
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/gdi/pdf_surface.h"
#include "platform/gdi/print_job.h"
#include "platform/gdi/surfaces.h"
#include "platform/last_error.h"

namespace win::gdi {

namespace {

// Page n uses writers_[n - 1]. The writers stay uncommitted until EndDoc, so an abort, a failed
// start or destruction in mid-document just drops them.
class PngPages : public CairoCanvas {
public:
    explicit PngPages(const PageSetup& page) : caps_(PrinterCaps(page)) {}
    ~PngPages() override { Drop(); }

    DeviceCaps Caps() const override { return caps_; }

    int StartDoc(const DocStart& doc) override {
        if (open_) return SP_ERROR;
        if (doc.output.empty()) return SetLastError(ERROR_INVALID_PARAMETER), SP_ERROR;
        // "report.png" and "report" both give the base "report", from which OpenWriter makes
        // "report.png", "report-2.png" and so on.
        base_ = EndsWithNoCase(doc.output, ".png") ? doc.output.substr(0, doc.output.size() - 4) : doc.output;
        // Page 1's writer is opened already here, so an output that cannot be opened fails the
        // document before anything is drawn.
        if (!OpenWriter(1)) return Drop(), DocumentFailure();
        open_ = true;
        return 1;
    }

    int StartPage() override {
        if (!open_ || image_ != nullptr) return SP_ERROR;
        const std::size_t page = pages_ + 1;
        // Page 1 finds its writer waiting from StartDoc; page 2 sees one writer for two pages and
        // opens its own. The count rises only afterwards, so a failed open leaves it unchanged.
        if (writers_.size() < page && !OpenWriter(page)) return DocumentFailure();
        pages_ = page;
        image_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, caps_.physicalWidth, caps_.physicalHeight);
        cairo_t* cr = cairo_create(image_);
        // A new cairo image is all zeros, which is black in RGB24, so the paper has to be painted.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        Attach(cr, 1.0);
        return 1;
    }

    int EndPage() override {
        if (image_ == nullptr) return SP_ERROR;
        const bool written = StreamPng(image_, *writers_[pages_ - 1]);
        // The image goes whether or not the write succeeded; otherwise the next StartPage would be
        // refused.
        ClosePage();
        return written ? 1 : DocumentFailure();
    }

    int EndDoc() override {
        if (!open_) return SP_ERROR;
        // A page still open is discarded here without being streamed, so EndPage has to come
        // first.
        ClosePage();
        bool ok = pages_ > 0;
        // Commit stands left of && so that it runs for each page even after an earlier one failed.
        // A document with no pages commits nothing and fails.
        for (std::size_t page = 0; page < pages_; ++page) ok = writers_[page]->Commit() && ok;
        Drop();
        return ok ? 1 : DocumentFailure();
    }

    int AbortDoc() override {
        if (!open_) return SP_ERROR;
        Drop();
        return 1;
    }

private:
    // Page 1 is the output file itself, page n "<output>-n.png".
    bool OpenWriter(std::size_t page) {
        const std::string name = page == 1 ? base_ + ".png" : base_ + "-" + std::to_string(page) + ".png";
        auto writer = std::make_unique<AtomicWriter>(name);
        if (!writer->IsOpen()) return false;
        writers_.push_back(std::move(writer));
        return true;
    }

    void ClosePage() {
        if (image_ == nullptr) return;
        // The context has to be destroyed while the canvas still holds it; after Attach(nullptr)
        // it could not be fetched.
        cairo_destroy(Context());
        Attach(nullptr, 1);
        cairo_surface_destroy(image_);
        image_ = nullptr;
    }

    // Ends the document without putting anything in place.
    void Drop() {
        ClosePage();
        writers_.clear();
        pages_ = 0;
        open_ = false;
    }

    DeviceCaps caps_;
    std::string base_;
    std::vector<std::unique_ptr<AtomicWriter>> writers_;
    // Non-null exactly while a page is open.
    cairo_surface_t* image_ = nullptr;
    // Pages started, the open one included, so the current page's writer is at pages_ - 1.
    std::size_t pages_ = 0;
    bool open_ = false;
};

// Hands each document to the surface its output file asks for; drawing goes to the
// surface of the open document.
class FileDocuments : public Surface {
public:
    explicit FileDocuments(const PageSetup& page) : pdf_(MakePdfSurface(page)), png_(MakePngPages(page)) {}

    DeviceCaps Caps() const override { return current_->Caps(); }
    std::shared_ptr<const RealFont> Realise(const LOGFONTA& font, LONG height) override {
        return current_->Realise(font, height);
    }
    void SetClip(const std::optional<RECT>& clip) override {
        // Goes to both surfaces, because a clip may be set before StartDoc has chosen between
        // them.
        pdf_->SetClip(clip);
        png_->SetClip(clip);
    }
    void Text(const TextRun& run) override { current_->Text(run); }
    void Line(POINT from, POINT to, const PenSpec& pen) override { current_->Line(from, to, pen); }
    void Fill(const RECT& rect, COLORREF colour) override { current_->Fill(rect, colour); }
    void Frame(const RECT& rect, const PenSpec& pen, const BrushSpec& brush) override {
        current_->Frame(rect, pen, brush);
    }
    void Picture(const RECT& dest, const RECT& source, const Bitmap& bitmap) override {
        current_->Picture(dest, source, bitmap);
    }

    int StartDoc(const DocStart& doc) override {
        // The choice outlasts the document: until the next StartDoc, capabilities and fonts still
        // come from this surface.
        current_ = EndsWithNoCase(doc.output, ".png") ? png_.get() : pdf_.get();
        return current_->StartDoc(doc);
    }
    int StartPage() override { return current_->StartPage(); }
    int EndPage() override { return current_->EndPage(); }
    int EndDoc() override { return current_->EndDoc(); }
    int AbortDoc() override { return current_->AbortDoc(); }
    bool Passthrough(std::string_view bytes) override { return current_->Passthrough(bytes); }
    // Both are reset because the next document may use either; if the PDF surface refuses, the PNG
    // one is not asked.
    bool Reset(const DEVMODEA* dm) override { return pdf_->Reset(dm) && png_->Reset(dm); }

private:
    std::shared_ptr<Surface> pdf_;
    std::shared_ptr<Surface> png_;
    // Declared after pdf_, which its initialiser reads. Before the first document, calls go to the
    // PDF surface.
    Surface* current_ = pdf_.get();
};

}  // namespace

std::shared_ptr<Surface> MakePngPages(const PageSetup& page) { return std::make_shared<PngPages>(page); }

std::shared_ptr<Surface> MakeFileDocuments(const PageSetup& page) { return std::make_shared<FileDocuments>(page); }

}  // namespace win::gdi
