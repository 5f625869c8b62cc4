#include "libs/help/help_state.h"

#include "libs/help/library_pin.h"
#include "platform/state.h"

namespace qmhelp {

// The reset lives in this library, so the library stays loaded once it is registered.
HelpState& State() {
    static HelpState state;
    static const bool registered = (PinLibrary(), win::RegisterModuleStateReset([] { state = HelpState(); }), true);
    (void)registered;
    return state;
}

}  // namespace qmhelp
