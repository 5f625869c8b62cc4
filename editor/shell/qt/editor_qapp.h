#pragma once
// The editor's Qt application: its event loop runs inside the exception guard. A text
// thrown from an event is shown, anything else the fixed text, under "Quillmark Editor
// Exception"; then the program ends with 0. Exceptions must not cross Qt's event loop,
// so the guard is the application's event delivery.
#include <QApplication>

#include <exception>

namespace editor::shell {

class EditorQApplication : public QApplication {
public:
    EditorQApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

// The message of the guard for the exception in flight: the text of a thrown text, else
// the fixed text.
std::string GuardMessage(std::exception_ptr error);

}  // namespace editor::shell
