#pragma once
// Calling-convention and export words of the libraries' plain C exports. The Windows
// calling conventions (stdcall, cdecl) have no meaning on x86-64 Linux, so QMAPI is empty;
// QM_EXPORT makes a function visible in a library built with hidden visibility.
#define QMAPI
#define QM_EXPORT extern "C" __attribute__((visibility("default")))
