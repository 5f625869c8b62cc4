#pragma once
// What the editor's benchmarks share: a generated section, the time of an xmllint run as
// their anchor, and a private world with the shipped tag files as the editor's settings.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/core/editor_app.h"
#include "editor/core/main_frame_values.h"
#include "editor/core/qm_editor_doc.h"
#include "platform/paths.h"

extern char** environ;

namespace bench {

// A generated XML-form section of about the size asked for: parts of twenty subparts, each
// with titles, references, entities, line breaks, a tailoring option and a bold paragraph.
inline std::string GeneratedSection(std::size_t bytes) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><SEC "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:noNamespaceSchemaLocation=\"http://www.quillmark.com/qmdownloads/xml/quillmarkSEC.xsd\">"
        "<STL>GENERATED</STL>\r\n";
    for (int part = 1; text.size() < bytes; ++part) {
        text += "<PRT><TTL>PART " + std::to_string(part) + "   PART</TTL>\r\n";
        for (int sub = 1; sub <= 20 && text.size() < bytes; ++sub) {
            text += "<SPT><TTL>" + std::to_string(part) + "." + std::to_string(sub) + "   TITLE</TTL>\r\n";
            text += "<TXT>Provide materials &amp; labour as specified in <SRF>01 10 00</SRF>, with "
                    "&lt;care&gt;.<BRK/>\r\nSecond line of the paragraph.</TXT>\r\n"
                    "<TAI OPT=\"Option A,Option B\"><TXT>Tailored text for option A.</TXT></TAI>\r\n"
                    "<TXT STYLE=\"BOLD\">Bold paragraph <HL1>underlined</HL1> text.</TXT>\r\n</SPT>\r\n";
        }
        text += "</PRT>\r\n";
    }
    return text + "</SEC>\r\n";
}

inline double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The time of "xmllint --noout <file>", or -1 when it cannot run.
inline double XmllintMs(const std::string& file) {
    const char* argv[] = {"xmllint", "--noout", file.c_str(), nullptr};
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xmllint", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return Milliseconds(std::chrono::steady_clock::now() - start);
}

// The best of three xmllint runs.
inline double BestXmllintMs(const std::string& file) {
    double best = XmllintMs(file);
    for (int run = 0; run < 2; ++run) {
        const double again = XmllintMs(file);
        if (again >= 0 && again < best) best = again;
    }
    return best;
}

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
