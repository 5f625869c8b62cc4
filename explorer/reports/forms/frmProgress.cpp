/*
 * Shows a running report's progress in a small Qt window. OpenProgressForm builds a view that owns
 * the form; the report sends it texts by control id and calls Pump so that Qt can draw them, and
 * destroying the view closes the window and enables the calling one. A bar's text carries both its
 * position and its maximum, so no separate call sets the range.
 */
#include "explorer/reports/forms/frmProgress.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <string>

#include "explorer/common/forms/Twips.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

namespace ReportsForms {

namespace {

QLabel* NewLabel(QWidget* parent, const char* name, int left, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    Twips::Place(label, left, top, 3735, 255);
    return label;
}

QProgressBar* NewBar(QWidget* parent, const char* name, int top) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setTextVisible(false);
    // A range of 0 to 0 makes Qt show a busy bar until the first text brings a maximum.
    bar->setRange(0, 0);
    Twips::Place(bar, 120, top, 3855, 390);
    return bar;
}

// A "value/maximum" text on the bar; the bar counts in int, so a large input is shown in
// proportion.
void ShowOnBar(QProgressBar& bar, const std::string& text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return;
    const long long value = std::atoll(text.substr(0, slash).c_str());
    const long long maximum = std::atoll(text.substr(slash + 1).c_str());
    // The scale is at least 1, so a maximum of 0 causes no division by zero and leaves the bar
    // busy. A maximum of 2500000 gives scale 3: the range ends at 833333 and a value of 1250000 is
    // shown as 416666.
    const long long scale = maximum / 1000000 + 1;
    bar.setRange(0, static_cast<int>(maximum / scale));
    bar.setValue(static_cast<int>(value / scale));
}

class FormView : public ui::ProgressView {
public:
    FormView(bool withWorkbook, QWidget* owner) : form_(new frmProgress(withWorkbook)), owner_(owner) {
        if (owner_) owner_->setEnabled(false);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            form_->move(screen->geometry().center() - form_->rect().center());
        form_->show();
    }
    ~FormView() override {
        delete form_.data();
        if (owner_) owner_->setEnabled(true);
    }
    void SetField(int id, const std::string& text) override {
        if (!form_) return;
        if (id == Reports::kLabel1) form_->Label1->setText(ui::toQt(text));
        if (id == Reports::kFinalizingLabel) form_->FinalizingExcel_lbl->setText(ui::toQt(text));
        if (id == Reports::kProgressBar1) ShowOnBar(*form_->ProgressBar1, text);
        if (id == Reports::kFinalizingProgress) ShowOnBar(*form_->FinalizingExcel_progress, text);
    }
    bool Pump() override {
        // Also delivers mouse and keyboard events, so it is the disabled owner that keeps the user
        // from working in the calling window meanwhile.
        QApplication::processEvents();
        return false;
    }

private:
    QPointer<frmProgress> form_;
    QPointer<QWidget> owner_;
};

}  // namespace

frmProgress::frmProgress(bool withWorkbook) {
    // The second label starts at 1290, inside the shorter height of 1600, so it has to be hidden
    // as well.
    Twips::FixedDialog(this, ui::toQt(Reports::kProgressCaption), 4110, withWorkbook ? 2600 : 1600);
    // A tool window without a control box, shown in no task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setObjectName(QStringLiteral("frmProgress"));
    Label1 = NewLabel(this, "Label1", 135, 300);
    ProgressBar1 = NewBar(this, "ProgressBar1", 600);
    FinalizingExcel_lbl = NewLabel(this, "FinalizingExcel_lbl", 150, 1290);
    FinalizingExcel_progress = NewBar(this, "FinalizingExcel_progress", 1530);
    // The shorter window leaves only the first label and bar in view.
    FinalizingExcel_lbl->setVisible(withWorkbook);
    FinalizingExcel_progress->setVisible(withWorkbook);
}

std::unique_ptr<ui::ProgressView> OpenProgressForm(bool withWorkbook, win::HWND owner) {
    if (dynamic_cast<ui::QtUiHandler*>(&ui::CurrentHandler()) == nullptr) return nullptr;
    return std::make_unique<FormView>(withWorkbook, ui::WindowOf(owner));
}

}  // namespace ReportsForms
