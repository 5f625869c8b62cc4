#pragma once
// The editor's Qt application: its event loop runs inside the exception guard. A text
// thrown from an event is shown, anything else the fixed text, under "Quillmark Editor
// Exception"; then the program ends with 0. Before the message the modified documents'
// automatic backup copies are written, so the next start offers them. Exceptions must
// not cross Qt's event loop, so the guard is the application's event delivery.
#include <QApplication>

#include <exception>
#include <functional>

namespace editor::shell {

class EditorQApplication : public QApplication {
public:
    EditorQApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
    // What the guard does first when an exception reaches it.
    void SetBeforeEnd(std::function<void()> step) { beforeEnd_ = std::move(step); }

private:
    std::function<void()> beforeEnd_;
};

// The message of the guard for the exception in flight: the text of a thrown text, else
// the fixed text.
std::string GuardMessage(std::exception_ptr error);

}  // namespace editor::shell
