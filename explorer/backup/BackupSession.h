#pragma once
// What a backup or restore run shares with the dialog that started it: the cancel request
// of its Cancel button, the status line, and letting waiting window events run.
#include <functional>
#include <string>

#include "platform/ui.h"

namespace Backup {

struct Session {
    bool bCancel = false;
    // Shows a text in the dialog's status line (lblInfo).
    std::function<void(const std::string&)> onStatus;

    void Status(const std::string& text) const {
        if (onStatus) onStatus(text);
    }
    // Lets waiting window events run; Cancel may set bCancel meanwhile.
    void Pump() const { ui::PumpEvents(); }
};

}  // namespace Backup
