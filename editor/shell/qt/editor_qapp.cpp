/*
 * Delivers events under a guard: an exception that leaves a handler runs the step set for it,
 * shows GuardMessage's text and ends the process.
 */
#include "editor/shell/qt/editor_qapp.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ui.h"

namespace editor::shell {

// Rethrows the exception so that the catch clauses sort it by type. A std::exception such as
// bad_alloc gets the fixed text, and a null char pointer an empty one.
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
        // Set before the backup step and the message, so a further exception during either returns
        // false instead of starting the ending again.
        static bool ending = false;
        if (!ending) {
            ending = true;
            if (beforeEnd_) beforeEnd_();
            ui::ShowMessage(GuardMessage(std::current_exception()), "Quillmark Editor Exception", win::MB_OK);
            // Ended at once: static destructors must not run while windows and the event
            // loop are live.
            std::fflush(nullptr);
            std::_Exit(0);
        }
        return false;
    }
}

}  // namespace editor::shell
