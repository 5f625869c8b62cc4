#pragma once
// Qt's offscreen platform with one screen of a given size: the configuration file is
// written into the folder and the platform's name, to be given as QT_QPA_PLATFORM, is
// handed back.
#include <filesystem>
#include <string>

#include "testkit/sandbox.h"

namespace testkit {

inline std::string OffscreenScreen(const std::filesystem::path& folder, int width, int height) {
    const std::filesystem::path config = folder / "screen.json";
    Sandbox::WriteHost(config, R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": )" + std::to_string(width) +
                                   R"(, "height": )" + std::to_string(height) + R"(, "logicalDpi": 96}]})");
    return "offscreen:configfile=" + config.string();
}

}  // namespace testkit
