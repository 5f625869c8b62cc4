#pragma once
// frmProgress on Qt: the report's message over the first bar and, in a window tall enough
// only when the report has a workbook, the finishing label over the second bar. No control
// box and no Cancel: the window goes when the report ends.
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <memory>

#include "explorer/reports/ReportOutputs.h"

namespace ReportsForms {

class frmProgress : public QDialog {
public:
    explicit frmProgress(bool withWorkbook);

    QLabel* Label1;
    QProgressBar* ProgressBar1;
    QLabel* FinalizingExcel_lbl;
    QProgressBar* FinalizingExcel_progress;
};

// The report's progress view on the form, centred on the screen, its owner disabled while
// it shows; none when the program's dialogs are not on Qt (scripted and batch runs log the
// platform's window instead).
std::unique_ptr<ui::ProgressView> OpenProgressForm(bool withWorkbook, win::HWND owner);

}  // namespace ReportsForms
