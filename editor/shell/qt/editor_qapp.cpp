#include "editor/shell/qt/editor_qapp.h"

#include <string>

#include "platform/ui.h"

namespace editor::shell {

std::string GuardMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::string& text) {
        return text;
    } catch (const char* text) {
        return text != nullptr ? text : "";
    } catch (...) {
        return "The Quillmark Editor encountered an unexpected condition, and will terminate. If this "
               "condition persists, please contact Quillmark support.";
    }
}

bool EditorQApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        static bool ending = false;
        if (!ending) {
            ending = true;
            ui::ShowMessage(GuardMessage(std::current_exception()), "Quillmark Editor Exception", win::MB_OK);
            exit(0);
        }
        return false;
    }
}

}  // namespace editor::shell
