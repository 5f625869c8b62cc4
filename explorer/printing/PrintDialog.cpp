/*
 * Holds the lists and the dialog maker that the print command and the dialog share, so the command
 * can open a dialog without knowing its class.
 */
#include "explorer/printing/PrintDialog.h"

#include <string_view>
#include <utility>

#include "explorer/base/ModuleState.h"
#include "platform/cp1252.h"
#include "platform/vb_error.h"

namespace Printing {

namespace {

// A local static is made on first use, so a maker can be installed even during static
// initialisation.
PrintDialogFactory& Factory() {
    static PrintDialogFactory factory;
    return factory;
}

}  // namespace

PrintLists& Lists() {
    static ModuleState<PrintLists> lists;
    return *lists;
}

// Hands back the earlier maker, so a caller can restore it.
PrintDialogFactory SetPrintDialogFactory(PrintDialogFactory factory) {
    return std::exchange(Factory(), std::move(factory));
}

std::unique_ptr<PrintDialog> NewPrintDialog() {
    if (!Factory()) throw vb::Error(5, "The print processing dialog is not built yet.");
    return Factory()();
}

bool ListHolds(const std::string& list, const std::string& entry, bool ignoreCase) {
    std::size_t start = 0;
    while (start < list.size()) {
        const std::size_t end = list.find('\0', start);
        if (end == std::string::npos) return false;
        const std::string_view listed(list.data() + start, end - start);
        // Empty entries are passed over, so the closing NULs do not match an empty name.
        if (!listed.empty() && (ignoreCase ? win::EqualNoCase(listed, entry) : listed == entry)) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace Printing
