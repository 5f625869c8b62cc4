#pragma once
// Every cataloged form opened as its command opens it and worked while it shows: the
// prompt handler of such a walk, and the line of a typing row in its table.
// Header-only, so the test kit itself links no Qt.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_form_catalog.h"
#include "platform/ui_forwarding.h"
#include "testkit/typing_sweep.h"

namespace testkit {

// Answers every prompt as nobody at the screen would, noting the message boxes, except
// the first form shown, which runs its own modal loop while `work` works it and then
// closes it (a form shown without waiting is worked once its opener returns and closed
// as its close button closes it). Forms opened from inside it are not shown, but for the
// one child asked for through OpenChild. A worked modal form that is no window of its own
// is noted by name.
class SweepingHandler : public ui::ForwardingHandler {
public:
    int MessageBox(const ui::Prompt& prompt) override {
        messages.push_back(form_ + ": " + prompt.text);
        return ui::ForwardingHandler::MessageBox(prompt);
    }
    int ShowModal(ui::ModalForm& modal) override {
        if (shown_ && (!child_work_ || child_shown_)) return ui::ForwardingHandler::ShowModal(modal);
        std::function<void(QWidget&)>& work = shown_ ? child_work_ : work_;
        (shown_ ? child_shown_ : shown_) = true;
        if (dynamic_cast<QWidget*>(&modal) == nullptr) windowless.push_back(modal.FormName());
        QTimer::singleShot(0, [&modal, &work] { Work(ShownModal(modal), true, work); });
        return modal.RunModal();
    }

    // The form opened through its catalog entry and worked, modal or shown without waiting;
    // false when its opener showed no form.
    bool Open(const ui::CatalogedForm& entry, std::function<void(QWidget&)> work) {
        form_ = entry.name;
        shown_ = false;
        work_ = std::move(work);
        const QWidgetList before = ShownWindows();
        entry.open();
        if (!shown_) WorkModeless(before);
        return shown_;
    }

    // A form opened from inside a cataloged one: the parent opened through its entry, `reach`
    // working it as a person does to open the child (a click on its button), and `work`
    // working the child while it shows; false when no child was shown.
    bool OpenChild(const ui::CatalogedForm& parent, std::function<void(QWidget&)> reach,
                   std::function<void(QWidget&)> work) {
        child_work_ = std::move(work);
        child_shown_ = false;
        Open(parent, std::move(reach));
        child_work_ = nullptr;
        return child_shown_;
    }

    std::vector<std::string> messages;
    std::vector<std::string> windowless;

private:
    static QWidgetList ShownWindows() {
        QWidgetList shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible()) shown.push_back(window);
        return shown;
    }
    static QPointer<QWidget> ShownModal(ui::ModalForm& modal) {
        QPointer<QWidget> window(QApplication::activeModalWidget());
        if (window.isNull()) window = dynamic_cast<QWidget*>(&modal);
        return window;
    }
    // A window the opener left showing without waiting: it is worked, then closed as its
    // own close button closes it.
    void WorkModeless(const QWidgetList& before) {
        for (QWidget* window : ShownWindows()) {
            if (before.contains(window)) continue;
            shown_ = true;
            Work(window, false, work_);
            return;
        }
    }
    static void Work(QPointer<QWidget> window, bool modal, const std::function<void(QWidget&)>& work) {
        if (window.isNull() || !window->isVisible()) return;
        window->activateWindow();
        typing_detail::Settle();
        work(*window);
        if (window.isNull()) return;
        auto* dialog = qobject_cast<QDialog*>(window.data());
        if (modal && dialog != nullptr) {
            dialog->done(QDialog::Rejected);
            return;
        }
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        typing_detail::Settle();
    }

    std::string form_;
    bool shown_ = false;
    std::function<void(QWidget&)> work_;
    bool child_shown_ = false;
    std::function<void(QWidget&)> child_work_;
};

// The sweeping handler installed for the scope, the handler before it put back after.
class SweepScope {
public:
    SweepScope() : handler(std::make_shared<SweepingHandler>()), previous_(ui::SetHandler(handler)) {}
    // The handler given, one that answers some prompts itself (a file dialog's choice).
    explicit SweepScope(std::shared_ptr<SweepingHandler> given)
        : handler(std::move(given)), previous_(ui::SetHandler(handler)) {}
    ~SweepScope() { ui::SetHandler(previous_); }
    SweepScope(const SweepScope&) = delete;
    SweepScope& operator=(const SweepScope&) = delete;

    const std::shared_ptr<SweepingHandler> handler;

private:
    std::shared_ptr<ui::Handler> previous_;
};

inline std::string RowLine(const TypingRow& row) {
    if (!row.reason.empty()) return row.form + "\t" + row.control + "\tleft out: " + row.reason;
    return row.form + "\t" + row.control + "\t\"" + row.expected + "\"\t\"" + row.shown + "\"";
}

}  // namespace testkit
