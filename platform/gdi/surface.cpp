/*
 * Finds a byte's code point by converting it to UTF-8 and decoding the first character.
 */
#include "platform/gdi/surface.h"

#include <glib.h>

#include "platform/cp1252.h"

namespace win::gdi {

unsigned CodePoint(unsigned char byte) {
    const char one[1] = {static_cast<char>(byte)};
    const std::string utf8 = Cp1252ToUtf8(std::string_view(one, 1));
    return g_utf8_get_char(utf8.c_str());
}

}  // namespace win::gdi
