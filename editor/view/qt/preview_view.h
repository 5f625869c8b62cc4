#pragma once
// Draft Print Preview (57609): the pages as printing lays them out, drawn on a page of the
// printer's paper at the screen's 96 pixels to the inch and shown one or two at a time,
// zoomed by scaling the drawn page. Buttons "print", "next", "prev", "twoPage", "zoomIn",
// "zoomOut" and "close".
#include <QDialog>

#include "platform/ui.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace ui {
class SurfaceWidget;
}

namespace editor::view {

class CQMEditorView;

class CPreviewView : public QDialog, public ui::ModalForm {
public:
    static constexpr int kPageWidth = 816;
    static constexpr int kPageHeight = 1056;

    CPreviewView(CQMEditorView& view, QWidget* parent);
    std::string FormName() const override { return "CPreviewView"; }
    std::string FormTitle() const override { return "Draft Print Preview"; }
    int RunModal() override { return exec() == QDialog::Accepted ? win::IDOK : win::IDCANCEL; }

    int Page() const { return page_; }
    // The last page once it is known, else 0.
    int LastPage() const { return lastPage_; }
    bool PrintChosen() const { return print_; }

private:
    QPixmap Draw(int page);
    void ShowPages();

    CQMEditorView& view_;
    ui::SurfaceWidget* renderer_ = nullptr;
    QLabel* pages_[2] = {};
    QPushButton* next_ = nullptr;
    QPushButton* prev_ = nullptr;
    QPushButton* twoPage_ = nullptr;
    QPushButton* zoomIn_ = nullptr;
    QPushButton* zoomOut_ = nullptr;
    int page_ = 1;
    int drawing_ = 1;
    int lastPage_ = 0;
    int zoom_ = 0;  // steps of 25 percent above the page at half size
    bool two_ = false;
    bool print_ = false;
};

// Installs the window as the view's preview (57609).
void RegisterPreviewView();

}  // namespace editor::view
