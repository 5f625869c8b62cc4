#pragma once
// What the editor's benchmarks share: a generated section, the time of an xmllint run as
// their anchor, and a private world with the shipped tag files as the editor's settings.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/xmllint_anchor.h"
#include "editor/core/editor_app.h"
#include "editor/core/main_frame_values.h"
#include "editor/core/qm_editor_doc.h"
#include "platform/paths.h"
#include "tools/MasterGenerator.h"

namespace bench {

// A generated XML-form section of about the size asked for.
inline std::string GeneratedSection(std::size_t bytes) { return tools::GeneratedXmlSection("GENERATED", bytes); }

// The value below which the share of the values lies (the nearest rank).
inline double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

// The best of three xmllint runs over one file.
inline double BestXmllintMs(const std::string& file) { return XmllintMs({file}); }

// Settings and drive folders in a temporary folder, nothing of the home: the shipped tag
// files are the editor's settings and a batch main frame is in force. Removed at the end.
class EditorWorld {
public:
    explicit EditorWorld(const std::string& name)
        : root_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(root_ / "settings");
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        for (const char* file : editor::kTagFiles) {
            std::filesystem::copy_file(std::filesystem::path(QM_SOURCE_TREE) / "data" / "IniFiles" / file,
                                       root_ / "settings" / file);
        }
        editor::CQMEditorApp::SetIniFolder(win::WindowsPath(root_ / "settings"));
        frame.batch = true;
        editor::SetMainFrame(&frame);
    }
    ~EditorWorld() {
        editor::SetMainFrame(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    EditorWorld(const EditorWorld&) = delete;
    EditorWorld& operator=(const EditorWorld&) = delete;
    const std::filesystem::path& Root() const { return root_; }

    editor::MainFrameValues frame;

private:
    std::filesystem::path root_;
};

}  // namespace bench
