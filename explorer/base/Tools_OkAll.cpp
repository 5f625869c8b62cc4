#include "explorer/base/Tools_OkAll.h"

#include "explorer/base/CommonForms.h"
#include "explorer/base/Screen.h"
#include "explorer/base/TraceScope.h"

namespace Tools {

std::int16_t OkAll(const std::string& message, std::int32_t) {
    DebugTrace::TraceScope trace(3, "Tools:Function OkAll");
    // The pointer is not set back here: the caller's series goes on working.
    Screen::SetMousePointer(Screen::vbArrowHourglass);
    std::unique_ptr<CommonForms::OkAllForm> box = CommonForms::NewOkAll();
    box->SetMessage(message);
    ui::CurrentHandler().Beep();
    ui::ShowModal(*box);
    return box->choice;
}

}  // namespace Tools
