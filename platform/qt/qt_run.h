#pragma once
// Running UI work: on the GUI thread, and in a dialog's modal loop.
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <memory>
#include <type_traits>

namespace ui {

// Runs the work at once on the GUI thread itself (or before the application exists),
// else as a blocking queued call that the asking thread waits for; the GUI thread keeps
// its event loop running meanwhile (it must not wait for that thread itself).
template <class Work>
auto OnGuiThread(Work&& work) -> decltype(work()) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) return work();
    using Result = decltype(work());
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(
            app, [&] { work(); }, Qt::BlockingQueuedConnection);
    } else {
        Result result{};
        QMetaObject::invokeMethod(
            app, [&] { result = work(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

// Runs the dialog's modal loop; false when the dialog died meanwhile with its parent
// window, in which case the pointer no longer owns it.
template <class Dialog>
bool Exec(std::unique_ptr<Dialog>& dialog) {
    QPointer<Dialog> alive(dialog.get());
    dialog->exec();
    if (alive) return true;
    (void)dialog.release();
    return false;
}

}  // namespace ui
