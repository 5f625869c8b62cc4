#pragma once
// The reminder "Please consider backing up first!" blinking in a status bar: shown for
// 500 ms after an odd tick, cleared for 100 ms after an even one.
#include <QStatusBar>
#include <QTimer>

class BlinkingReminder {
public:
    BlinkingReminder(QStatusBar* bar, QTimer* timer) : bar_(bar), timer_(timer) { timer_->setInterval(200); }
    // One tick of the timer.
    void Tick() {
        ++ticks_;
        const bool show = ticks_ % 2 == 1;
        bar_->showMessage(show ? QStringLiteral("Please consider backing up first!") : QString());
        timer_->setInterval(show ? 500 : 100);
    }

private:
    QStatusBar* bar_;
    QTimer* timer_;
    long ticks_ = 0;
};
