#pragma once
// The date picker: a month calendar set to a date, OK and Cancel. Its opener sets the date,
// shows it modally and reads OK and the chosen day. The month calendar always has a date,
// so Month and Day are never 0 here.
#include <QDialog>

#include <optional>
#include <string>

#include "explorer/properties/ProjProps.h"
#include "platform/ui.h"

class QCalendarWidget;
class QPushButton;

class frmCalendar : public QDialog {
public:
    frmCalendar();

    bool OK = false;
    QCalendarWidget* Calendar1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;

    // Value: a date as VB writes it (m/d/yyyy); false when it is no date.
    bool SetValue(const std::string& value);
    int Month() const;
    int Day() const;
    int Year() const;
    // Form_Load: today's date, or the error report when it cannot be set.
    void Form_Load();

protected:
    // Enter on the month's days is the dialog's, so it presses OK as on any other control.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The picker as the properties dialog shows it through the UI seam.
class CalendarPicker : public frmCalendar, public ui::ModalForm {
public:
    std::string FormName() const override { return "frmCalendar"; }
    std::string FormTitle() const override { return "Calendar"; }
    int RunModal() override { return exec(); }
};

namespace Properties {
// Shows a fresh picker on today's date over the owner: the pick after OK, nothing else.
std::optional<DatePick> PickDate(QWidget* owner);
}  // namespace Properties
