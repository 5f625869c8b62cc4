#pragma once
// A section opened from a body text with an undo store that logs its records, and the
// body as the section file writer puts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/qm_editor_doc.h"
#include "editor/core/tests/editor_fixture.h"

namespace editor_test {

constexpr const char* kPath = "C:\\Jobs\\EDIT.SEC";
constexpr const char* kHead = "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">";

class Records : public editor::UndoRecorder {
public:
    void AddString(int p, std::string_view t) override { Log("AddString", p, std::string(t)); }
    void DelString(std::string_view t, int from, int) override { Log("DelString", from, std::string(t)); }
    // The marker recorded, shown as its tag.
    void AddTag(int p, std::string_view t, const editor::StackEntry*) override {
        const editor::StackEntry* e =
            t.size() == editor::kMarkerLength ? editor::DecodeMarker(std::string(t).c_str()) : nullptr;
        Log("AddTag", p, e != nullptr ? e->FormatTag(false) : "not a marker: " + std::string(t));
    }
    void DelTag(int p, editor::StackEntry* e) override {
        Log("DelTag", p, e->FormatTag(false));
        kept.emplace_back(e);
    }
    void AddChar(int p, char c) override { Log("AddChar", p, std::string(1, c)); }
    void DelChar(int p, char c) override { Log("DelChar", p, std::string(1, c)); }
    void BackSpaceChar(int p, char c) override { Log("BackSpaceChar", p, std::string(1, c)); }
    void OverStrikeChar(int p, char c) override { Log("OverStrikeChar", p, std::string(1, c)); }
    std::vector<std::string> log;
    std::vector<std::unique_ptr<editor::StackEntry>> kept;

private:
    void Log(const char* kind, int p, const std::string& t) {
        log.push_back(std::string(kind) + " " + std::to_string(p) + " " + t);
    }
};

class EditorDocumentEditTest : public editor_test::EditorDocumentTest {
protected:
    void TearDown() override {
        records.kept.clear();
        doc.reset();
        EditorDocumentTest::TearDown();
    }
    void Open(const std::string& body, bool revisions) {
        testkit::Sandbox::WriteHost(box.HostOf(kPath), std::string(kHead) + body);
        doc = std::make_unique<editor::CQMEditorDoc>();
        ASSERT_EQ(1, doc->OpenFile(kPath));
        doc->SetUndoRecorder(&records);
        doc->SetRevisionMarking(revisions);
        doc->MarkRevisionRanges();
    }
    // The body as the writer puts it, without the head.
    std::string Written() {
        std::string out;
        doc->WriteBody(out, 0, 0);
        return out.substr(out.find("<SEC>"));
    }
    // The text offset of the n-th occurrence of a letter.
    int At(char c, int n = 1) {
        const std::string_view t = doc->View();
        std::size_t p = std::string_view::npos;
        for (int i = 0; i < n; ++i) p = t.find(c, p == std::string_view::npos ? 0 : p + 1);
        return static_cast<int>(p);
    }
    // A position by name: "b" the offset of the first letter b, "<TXT>2" the marker of the
    // second TXT begin tag; a trailing ">" means just after the letter or the marker.
    int Pos(const std::string& spec) {
        if (spec[0] != '<') return At(spec[0]) + (spec.size() > 1 ? 1 : 0);
        const std::size_t close = spec.find('>');
        const std::string tag = spec.substr(0, close + 1);
        const std::string rest = spec.substr(close + 1);
        int n = !rest.empty() && rest[0] >= '1' && rest[0] <= '9' ? rest[0] - '0' : 1;
        const int past = !rest.empty() && rest.back() == '>' ? editor::kMarkerLength : 0;
        for (int p = 0; p < doc->Length(); ++p) {
            const editor::StackEntry* e = doc->EntryAt(p);
            if (e != nullptr && e->FormatTag(false) == tag && --n == 0) return p + past;
        }
        ADD_FAILURE() << "no tag " << spec;
        return -1;
    }
    std::unique_ptr<editor::CQMEditorDoc> doc;
    Records records;
};

}  // namespace editor_test
