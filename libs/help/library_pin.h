#pragma once
// The library's own threads run its code after the call that started them returned; the
// library is pinned in the process before the first of them starts, so that an unload by
// its caller never takes away code that a thread still runs.
namespace qmhelp {

// Keeps this library loaded until the process ends.
void PinLibrary();

}  // namespace qmhelp
