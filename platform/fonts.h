#pragma once
// The faces text is drawn and measured with. Windows has one font folder with the faces the
// documents name; here each program pins fontconfig to the program folder's fonts.conf,
// which maps those faces to metric-compatible ones, so widths agree on every machine.

namespace win {

// Makes the program folder's fonts.conf the font configuration of this process and of the
// programs it starts (FONTCONFIG_FILE), unless the environment already names one
// (FONTCONFIG_FILE or FONTCONFIG_PATH) or the folder has none. Call it before any text is
// drawn or measured. True when it set the program folder's configuration.
bool PinFonts();

}  // namespace win
