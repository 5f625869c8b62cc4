/*
 * Shows print pages by having the view draw each into a hidden paper-sized widget, grabbing that
 * as a pixmap and scaling it into one of two labels. The buttons change page_, two_ or zoom_ and
 * then call ShowPages, which redraws and sets which buttons are enabled. The number of pages is
 * learned only from drawing, so lastPage_ stays 0 until a paint reports it, and page_ may run past
 * the end until then.
 */
#include "editor/view/qt/preview_view.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "editor/view/qm_editor_view.h"
#include "platform/gdi/window_dc.h"
#include "platform/qt/qt_surface_widget.h"

namespace editor::view {

namespace {

// At step 6 a page is 816 * 8 / 4 = 1632 pixels wide, twice its drawn size.
constexpr int kMostZoom = 6;

QPushButton* RowButton(QWidget* parent, QHBoxLayout* row, const char* name, const char* text) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    row->addWidget(button);
    return button;
}

}  // namespace

CPreviewView::CPreviewView(CQMEditorView& view, QWidget* parent) : QDialog(parent), view_(view) {
    setObjectName(QStringLiteral("CPreviewView"));
    setWindowTitle(QStringLiteral("Draft Print Preview"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    QPushButton* print = RowButton(this, buttons, "print", "&Print...");
    next_ = RowButton(this, buttons, "next", "&Next Page");
    prev_ = RowButton(this, buttons, "prev", "Pre&v Page");
    twoPage_ = RowButton(this, buttons, "twoPage", "&Two Page");
    zoomIn_ = RowButton(this, buttons, "zoomIn", "Zoom &In");
    zoomOut_ = RowButton(this, buttons, "zoomOut", "Zoom &Out");
    QPushButton* close = RowButton(this, buttons, "close", "&Close");
    buttons->addStretch();
    layout->addLayout(buttons);
    auto* area = new QScrollArea(this);
    auto* sheet = new QWidget(area);
    auto* row = new QHBoxLayout(sheet);
    // The loop variable is a reference to the pointer, so the new labels land in pages_ itself.
    for (QLabel*& label : pages_) {
        label = new QLabel(sheet);
        label->setFrameShape(QFrame::Box);
        row->addWidget(label);
    }
    pages_[0]->setObjectName(QStringLiteral("page1"));
    pages_[1]->setObjectName(QStringLiteral("page2"));
    area->setWidget(sheet);
    area->setWidgetResizable(true);
    area->setAlignment(Qt::AlignCenter);
    layout->addWidget(area, 1);
    // The pages are drawn on a window of the paper's size that never shows on the screen.
    renderer_ = new ui::SurfaceWidget(this);
    renderer_->setAttribute(Qt::WA_DontShowOnScreen);
    renderer_->setFixedSize(kPageWidth, kPageHeight);
    // The handler takes no page argument; it reads drawing_, which Draw sets beforehand. A result
    // of 0 or less leaves the known last page alone.
    renderer_->SetPaintHandler([this](win::HDC hdc, const win::RECT&) {
        const int last = view_.PreviewPage(hdc, drawing_);
        if (last > 0) lastPage_ = last;
    });
    connect(print, &QPushButton::clicked, this, [this] {
        // Accepting alone does not ask for printing; the runner returns this flag.
        print_ = true;
        accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(next_, &QPushButton::clicked, this, [this] {
        // May step past the end while the last page is unknown; ShowPages brings it back.
        ++page_;
        ShowPages();
    });
    connect(prev_, &QPushButton::clicked, this, [this] {
        page_ = std::max(1, page_ - 1);
        ShowPages();
    });
    connect(twoPage_, &QPushButton::clicked, this, [this] {
        two_ = !two_;
        twoPage_->setText(two_ ? QStringLiteral("&One Page") : QStringLiteral("&Two Page"));
        ShowPages();
    });
    connect(zoomIn_, &QPushButton::clicked, this, [this] {
        zoom_ = std::min(kMostZoom, zoom_ + 1);
        ShowPages();
    });
    connect(zoomOut_, &QPushButton::clicked, this, [this] {
        zoom_ = std::max(0, zoom_ - 1);
        ShowPages();
    });
    page_ = view.CaretPage();
    resize(kPageWidth * 3 / 4, kPageHeight * 3 / 4);
    ShowPages();
}

// grab() paints at once, so the paint handler has run, and lastPage_ may have changed, by the time
// this returns. drawing_ must be set first.
QPixmap CPreviewView::Draw(int page) {
    drawing_ = page;
    win::InvalidateRect(renderer_->Handle(), nullptr, 1);
    return renderer_->grab();
}

void CPreviewView::ShowPages() {
    if (lastPage_ > 0) page_ = std::min(page_, lastPage_);
    const int shown = two_ ? 2 : 1;
    // Zoom 0 gives 816 * 2 / 4 = 408 pixels, and step 2 gives the full 816.
    const int width = kPageWidth * (2 + zoom_) / 4;
    for (int i = 0; i < 2; ++i) {
        // Tested anew for each label, because drawing the first can reveal the end. From page 3 of
        // 3 in two-page view, the second label is hidden. From page 5, the recursive call clamps
        // page_ to 3 and starts again.
        const bool wanted = i < shown && (lastPage_ == 0 || page_ + i <= lastPage_);
        pages_[i]->setVisible(wanted);
        if (wanted) pages_[i]->setPixmap(Draw(page_ + i).scaledToWidth(width, Qt::SmoothTransformation));
        // A page past the end shows the last one instead.
        if (wanted && lastPage_ > 0 && page_ + i > lastPage_) return ShowPages();
    }
    // Compares the last page in view: showing 2 and 3 of 3 gives 2 + 2 - 1 = 3, so Next is
    // disabled.
    next_->setEnabled(lastPage_ == 0 || page_ + shown - 1 < lastPage_);
    prev_->setEnabled(page_ > 1);
    zoomIn_->setEnabled(zoom_ < kMostZoom);
    zoomOut_->setEnabled(zoom_ > 0);
}

void RegisterPreviewView() {
    SetPreviewRunner([](CQMEditorView& view) {
        CPreviewView window(view, QApplication::activeWindow());
        ui::ShowModal(window);
        // Read while the window still exists; the modal result itself is not needed.
        return window.PrintChosen();
    });
}

}  // namespace editor::view
