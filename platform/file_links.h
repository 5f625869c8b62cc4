#pragma once
// The attribute a file listing gives a symbolic link, as Windows marks one: a reparse
// point, which a walk through folders leaves alone.
#include "platform/win_types.h"

namespace win {

constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;

}  // namespace win
