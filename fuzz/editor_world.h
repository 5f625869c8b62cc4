#pragma once
// The editor as a fuzz target meets it: its INI folder on C:, the three tag definition
// files written with their defaults and read once, a main frame in batch mode (no boxes
// of its own) and the folder C:\Fuzz for the target's files. Made on the first call, for
// the whole run.
#include <filesystem>

#include "editor/core/editor_app.h"
#include "editor/core/main_frame_values.h"
#include "editor/core/qm_editor_doc.h"
#include "editor/core/tag_table.h"
#include "fuzz/scratch.h"

namespace qmfuzz {

inline void EditorWorld() {
    static const bool done = [] {
        Root();
        std::filesystem::create_directories(DriveC() / "Settings");
        std::filesystem::create_directories(DriveC() / "Fuzz");
        editor::CQMEditorApp::SetIniFolder("C:\\Settings");
        for (const char* file : editor::kTagFiles) {
            editor::TSGMLArray table;
            table.Load(file);
        }
        static editor::MainFrameValues frame;
        frame.batch = true;
        editor::SetMainFrame(&frame);
        return true;
    }();
    (void)done;
}

}  // namespace qmfuzz
