// Insert File: the body of another section, document or other file inserted at the caret,
// without its head, root element and meta-data tags.
#include <algorithm>
#include <climits>
#include <optional>

#include "editor/view/qm_editor_view.h"
#include "platform/file_io.h"
#include "platform/ui.h"

namespace editor::view {

namespace {

constexpr const char* kInsertFilter = "Section Files (*.sec *.prn)|*.sec;*.prn|All Files (*.*)|*.*|";
constexpr int kPathBuffer = 260;
constexpr int kInsertReserve = 1000;

void EraseAll(std::string& text, std::string_view part) {
    for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p)) text.erase(p, part.size());
}

// Removes from the text's start through the first ">" after the first occurrence.
bool EraseThroughHead(std::string& text, std::string_view part) {
    const std::size_t at = text.find(part);
    if (at == std::string::npos) return false;
    const std::size_t close = text.find('>', at);
    text.erase(0, close == std::string::npos ? text.size() : close + 1);
    return true;
}

// Removes every tag beginning with `part` through its ">".
void EraseTags(std::string& text, std::string_view part) {
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        const std::size_t close = text.find('>', at);
        text.erase(at, close == std::string::npos ? std::string::npos : close + 1 - at);
    }
}

// The text of an XML-form file with its entities and break tags decoded as the reader
// decodes them.
std::string DecodeXmlText(const std::string& text) {
    struct Scratch : TSGMLBuffer {
        void OnTextMoved(int, int) override {}
        int OnTextInvalidated(int) override { return -1; }
    } scratch;
    scratch.InsertString(-1, text, true, false, nullptr);
    scratch.DecodeEntities();
    return std::string(scratch.View());
}

}  // namespace

std::string CleanInsertedText(std::string text, bool& sgml) {
    SectionHead head;
    const bool xml = ParseSectionHead(text.substr(0, 500), head) > 0 && head.xml;
    for (const char* root : {"<SEC>", "<DOC>", "<OTH>"}) EraseAll(text, root);
    for (const char* root : {"</SEC>", "</DOC>", "</OTH>"}) EraseAll(text, root);
    for (const char* root : {"<SEC", "<DOC", "<OTH"}) EraseThroughHead(text, root);
    EraseTags(text, "<MTA");
    sgml = false;
    if (EraseThroughHead(text, "<!DOCTYPE ")) {
        EraseTags(text, "<!DOCTYPE ");
        sgml = true;
    }
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\t':
                out += kTab;
                break;
            case '\n':
            case '\f':
                if (!sgml && !xml) out += kLineBreak;
                break;
            case '\r':
                break;
            default:
                // Bytes below 32 other than these would pass for markers or reserved lines.
                if (static_cast<unsigned char>(c) >= 32 || c == kLineBreak || c == kTab) out += c;
        }
    }
    return xml ? DecodeXmlText(out) : out;
}

void CQMEditorView::OnInsertFile() {
    if (doc_ == nullptr || host_ == nullptr) return;
    std::string path;
    caretRedraw_ = false;
    const bool chosen = host_->PromptForFileName(path, kPathBuffer, kInsertFilter);
    caretRedraw_ = true;
    if (!chosen) return;
    SetBusyCursor(host_, true);
    InsertFileText(path);
    SetBusyCursor(host_, false);
}

void CQMEditorView::InsertFileText(const std::string& path) {
    const std::optional<std::string> bytes = win::ReadFileBytes(path);
    if (!bytes || bytes->size() > static_cast<std::size_t>(INT_MAX - 2 * kInsertReserve)) return;
    if (doc_->EnsureCapacity(static_cast<int>(bytes->size()) + kInsertReserve) == 0) return;
    bool sgml = false;
    const std::string text = CleanInsertedText(*bytes, sgml);
    const int inserted = doc_->InsertPairedString(caretOffset_, text, true, true);
    undo_.SetNewGroup(true);
    if (sgml) {
        doc_->RenumberParagraphs(false);
        doc_->MarkRevisionRanges();
    }
    if (inserted > 0) caretOffset_ += inserted;
    ReformatFrom(0);
    viewPinned_ = false;
    EnsureCaretVisible(false);
}

}  // namespace editor::view
