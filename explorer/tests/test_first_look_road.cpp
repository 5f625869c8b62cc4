// Quillmark32's first look on a 1280x900 screen: the first start (nothing stored) opens
// the main window at a size for that screen, kept as a picture; the next start takes the
// size the first one stored.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "explorer/tests/explorer_run.h"
#include "testkit/offscreen_screen.h"

namespace {

namespace fs = std::filesystem;

// The width and height a PNG file's header gives.
std::pair<std::uint32_t, std::uint32_t> PngSize(const fs::path& png) {
    const std::string bytes = testkit::Sandbox::ReadHost(png);
    if (bytes.size() < 24) return {0, 0};
    const auto number = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {number(16), number(20)};
}

class ExplorerFirstLook : public ExplorerRun {
protected:
    // The offscreen screen of 1280x900 that the program starts on.
    std::map<std::string, std::string> Screen() const {
        return {{"QT_QPA_PLATFORM", testkit::OffscreenScreen(box.Root(), 1280, 900)}};
    }
};

TEST_F(ExplorerFirstLook, TheFirstStartFitsTheScreenAndTheNextKeepsWhatWasStored) {
    const testkit::RunResult first = Start(FirstStart(), Screen());
    ASSERT_EQ(first.exitCode, 0) << first.err << Log();
    const auto [width, height] = PngSize(box.Root() / "shot.png");
    EXPECT_GE(width, 1000u);
    EXPECT_LE(width, 1280u);
    EXPECT_GE(height, 600u);
    EXPECT_LE(height, 900u);
    fs::create_directories(QM_SCREENSHOT_DIR);
    fs::copy_file(box.Root() / "shot.png", fs::path(QM_SCREENSHOT_DIR) / "explorer-first-start-1280x900.png",
                  fs::copy_options::overwrite_existing);

    const testkit::RunResult next = Start("", Screen());
    ASSERT_EQ(next.exitCode, 0) << next.err << Log();
    EXPECT_EQ(PngSize(box.Root() / "shot.png"), std::make_pair(width, height));
}

}  // namespace
