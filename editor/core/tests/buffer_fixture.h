#pragma once
// A tagged-text buffer over the shipped section tags, filled from a text with tags, that
// records the moves it reports; and its text shown back with tags.
#include <string>
#include <utility>
#include <vector>

#include "editor/core/sgml_buffer.h"
#include "editor/core/tests/editor_fixture.h"

namespace editor_test {

class RecordingBuffer : public editor::TSGMLBuffer {
public:
    void OnTextMoved(int delta, int position) override { moves.emplace_back(delta, position); }
    int OnTextInvalidated(int) override { return -1; }
    std::vector<std::pair<int, int>> moves;
};

class BufferTest : public EditorSandboxTest {
protected:
    void SetUp() override {
        EditorSandboxTest::SetUp();
        InstallTagFiles();
        buffer.Load("SECTION.INI");
    }
    // Appends text and tags ("<...>" pieces become entries and markers), then pairs.
    void Fill(const std::string& text) {
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t lt = text.find('<', pos);
            if (lt == std::string::npos) lt = text.size();
            if (lt > pos) buffer.InsertStringQuiet(-1, text.substr(pos, lt - pos), true);
            if (lt == text.size()) break;
            std::size_t gt = text.find('>', lt);
            std::string tag = text.substr(lt, gt - lt + 1);
            ASSERT_NE(nullptr, buffer.PushTag(tag)) << text.substr(lt, gt - lt + 1);
            buffer.InsertStringQuiet(-1, tag, true);
            pos = gt + 1;
        }
        buffer.LinkMates();
    }
    // The text with each marker shown as its tag text.
    std::string Shown() const {
        std::string out;
        const std::string_view t = buffer.View();
        for (std::size_t i = 0; i < t.size();) {
            if (buffer.IsMarkerAt(static_cast<int>(i))) {
                editor::StackEntry* e = buffer.EntryAt(static_cast<int>(i));
                out += e != nullptr ? e->FormatTag(false) : "<?>";
                i += editor::kMarkerLength;
            } else {
                out += t[i++];
            }
        }
        return out;
    }
    RecordingBuffer buffer;
};

}  // namespace editor_test
