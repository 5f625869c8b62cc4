#include "libs/help/library_pin.h"

#include <dlfcn.h>

namespace qmhelp {

void PinLibrary() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&PinLibrary), &info) == 0 || info.dli_fname == nullptr) return;
    // The reference taken here is never given back: RTLD_NODELETE keeps the code mapped.
    dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace qmhelp
