/*
 * Shows a modal calendar and hands the chosen day back as an optional date. PickDate selects a
 * starting day through SetValue, runs the dialog and reads the day, month and year once the OK
 * flag shows that it was accepted. The buttons set that flag before they close the dialog, and
 * pressing Enter in the day view counts as OK.
 */
#include "explorer/properties/forms/frmCalendar.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPushButton>

#include "explorer/base/Lib.h"
#include "explorer/common/forms/Twips.h"
#include "explorer/properties/DateText.h"
#include "platform/vb_datetime.h"
#include "platform/vb_error.h"

frmCalendar::frmCalendar() {
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(QStringLiteral("Calendar"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Twips::Pixels(4200), Twips::Pixels(3900));
    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Twips::Place(Calendar1, 120, 120, 3960, 3000);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    Twips::Place(btnOK, 1560, 3240, 1200, 375);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    Twips::Place(btnCancel, 2880, 3240, 1200, 375);
    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setVisible(false);
    btnHelp->setEnabled(false);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        OK = true;
        hide();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        OK = false;
        hide();
        reject();
    });
    // Key presses go to the calendar's inner day view, found here by the object name Qt gives it,
    // so the filter is installed there and not on the dialog.
    for (QWidget* day : Calendar1->findChildren<QWidget*>(QStringLiteral("qt_calendar_calendarview")))
        day->installEventFilter(this);
    Form_Load();
}

bool frmCalendar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOK->click();
            // Returning true stops the view from handling the same key as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Text that does not parse returns false and leaves the selection unchanged.
bool frmCalendar::SetValue(const std::string& value) {
    const std::optional<Properties::DatePick> date = Properties::ParseDate(value);
    if (!date) return false;
    Calendar1->setSelectedDate(QDate(date->year, date->month, date->day));
    return true;
}

// Zero stands for no valid selection; the grid code tests month and day for it and reports an
// invalid date.
int frmCalendar::Month() const { return Calendar1->selectedDate().isValid() ? Calendar1->selectedDate().month() : 0; }
int frmCalendar::Day() const { return Calendar1->selectedDate().isValid() ? Calendar1->selectedDate().day() : 0; }
int frmCalendar::Year() const { return Calendar1->selectedDate().year(); }

void frmCalendar::Form_Load() {
    if (SetValue(vb::DateText())) return;
    vb::Err().SetFrom(vb::Error(380, "Invalid property value"));
    Lib::MyErr(" while attempting to display the Microsoft calendar");
    // Clears the error once reported, so later code does not find it still set.
    vb::Err().Clear();
}

namespace Properties {

std::optional<DatePick> PickDate(QWidget* owner) {
    CalendarPicker picker;
    // The flags are passed again because setParent with a parent alone resets them, and the dialog
    // would become an embedded child widget.
    if (owner) picker.setParent(owner, picker.windowFlags());
    picker.SetValue(vb::DateText());
    ui::ShowModal(picker);
    if (!picker.OK) return std::nullopt;
    return DatePick{picker.Month(), picker.Day(), picker.Year()};
}

}  // namespace Properties
