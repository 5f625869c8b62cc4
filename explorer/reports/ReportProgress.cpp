// frmProgress: the message and the first bar, and for a report with a workbook the
// finishing label and the second bar, on the program's form or, where none is registered
// (tests, batch runs), the platform's progress window. The bars are fields whose text is
// "value/maximum".
#include <algorithm>
#include <utility>

#include "explorer/reports/ReportOutputs.h"

namespace Reports {

namespace {

ProgressFormMaker& Maker() {
    static ProgressFormMaker maker;
    return maker;
}

ui::ProgressLayout Layout(bool withWorkbook) {
    ui::ProgressLayout layout;
    layout.caption = kProgressCaption;
    layout.fields = {{kLabel1, ""}, {kProgressBar1, "ProgressBar1"}};
    // The window is tall enough for the second label and bar only with a workbook.
    if (withWorkbook) {
        layout.fields.push_back({kFinalizingLabel, ""});
        layout.fields.push_back({kFinalizingProgress, "FinalizingExcel_progress"});
    }
    layout.cancelId = 0;
    return layout;
}

std::unique_ptr<ui::ProgressView> OpenView(win::HWND owner, bool withWorkbook) {
    if (Maker())
        if (std::unique_ptr<ui::ProgressView> view = Maker()(withWorkbook, owner)) return view;
    return ui::CurrentHandler().OpenProgress(Layout(withWorkbook), kProgressCaption, owner);
}

std::string BarText(std::int64_t value, std::int64_t maximum) {
    return std::to_string(value) + "/" + std::to_string(maximum);
}

}  // namespace

ProgressFormMaker RegisterProgressForm(ProgressFormMaker maker) { return std::exchange(Maker(), std::move(maker)); }

ReportProgress::ReportProgress(win::HWND owner, const std::string& message, bool withWorkbook, std::int64_t inputSize)
    : view_(OpenView(owner, withWorkbook)), max1_(inputSize), withWorkbook_(withWorkbook) {
    view_->SetField(kLabel1, message);
    view_->SetField(kProgressBar1, BarText(0, max1_));
    if (!withWorkbook_) return;
    view_->SetField(kFinalizingLabel, "Finalizing Excel spreadsheet...");
    view_->SetField(kFinalizingProgress, BarText(0, max2_));
}

void ReportProgress::Bar1(std::int64_t value) {
    view_->SetField(kProgressBar1, BarText(std::min(value, max1_), max1_));
}

void ReportProgress::Bar2Maximum(std::int32_t maximum) { max2_ = maximum; }

void ReportProgress::AddBar2(std::int32_t amount) {
    value2_ = std::min(value2_ + amount, max2_);
    if (withWorkbook_) view_->SetField(kFinalizingProgress, BarText(value2_, max2_));
    view_->Pump();
}

void ReportProgress::Pump() { view_->Pump(); }

}  // namespace Reports
