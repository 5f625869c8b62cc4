#include "libs/spell/spell_dialogs.h"

#include <link.h>

#include <string_view>

#include "platform/modules.h"
#include "platform/ui.h"

namespace ssce {

namespace {

// The form a scripted test answers without windows.
class BareForm : public ui::ModalForm {
public:
    BareForm(std::string name, std::string title) : name_(std::move(name)), title_(std::move(title)) {}
    std::string FormName() const override { return name_; }
    std::string FormTitle() const override { return title_; }
    int RunModal() override { return kAnswerCancel; }

private:
    std::string name_;
    std::string title_;
};

struct Windows {
    CheckWindowFn check = nullptr;
    OptionsWindowFn options = nullptr;
};

// Whether Qt's widgets are in the process, from the list of loaded objects: asking the
// loader for the library by name searches the library path for it whenever it is not.
bool QtWidgetsLoaded() {
    const auto isQtWidgets = [](dl_phdr_info* info, std::size_t, void*) -> int {
        const std::string_view path = info->dlpi_name != nullptr ? info->dlpi_name : "";
        const std::string_view name = path.substr(path.rfind('/') + 1);
        return name.starts_with("libQt6Widgets.so.6") ? 1 : 0;
    };
    return ::dl_iterate_phdr(isQtWidgets, nullptr) != 0;
}

// The dialog library, loaded from the program folder once Qt's widgets are in the process
// and kept for its life (Qt stays loaded too).
const Windows& TheWindows() {
    static Windows windows;
    static bool looked = false;
    if (looked || !QtWidgetsLoaded()) return windows;
    looked = true;
    const win::HMODULE module = win::LoadLibrary("SSCE5332Dialogs");
    if (module == 0) return windows;
    windows.check = reinterpret_cast<CheckWindowFn>(win::GetProcAddress(module, "SSCE_CheckWindow"));
    windows.options = reinterpret_cast<OptionsWindowFn>(win::GetProcAddress(module, "SSCE_OptionsWindow"));
    return windows;
}

}  // namespace

int RunCheckDialog(CheckChoice& choice) {
    if (CheckWindowFn window = TheWindows().check) return window(&choice);
    BareForm form("SpellCheckDialog", "Check Spelling");
    return ui::ShowModal(form);
}

void RunOptionsDialog(const std::string& tree) {
    if (OptionsWindowFn window = TheWindows().options) {
        Switches switches = ReadSwitches(tree);
        if (!window(&switches)) return;
        for (const SwitchName& sw : kSwitchNames) WriteTreeNumber(tree, sw.name, switches.*sw.member ? 1 : 0);
        WriteTreeNumber(tree, "MinSuggestDepth", switches.minSuggestDepth);
        return;
    }
    BareForm form("SpellOptionsDialog", "Spelling Options");
    ui::ShowModal(form);
}

}  // namespace ssce
