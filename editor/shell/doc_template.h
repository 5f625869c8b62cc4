#pragma once
// The three document templates (section, document and other files): their document
// strings and which paths they claim.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace editor {
class CQMEditorDoc;
}

namespace editor::shell {

// The confidences a template answers, as the framework numbers them.
enum Confidence { kNoAttempt = 0, kAttemptForeign = 3, kAttemptNative = 4, kAlreadyOpen = 5 };

class CQMMultiDocTemplate {
public:
    CQMMultiDocTemplate(int resource, std::string docString);

    int Resource() const { return resource_; }
    // The field of the document string at the index (window title, document name,
    // new-file name, filter name, filter extensions, registry type, registry type name);
    // the filter extensions get an asterisk after every semicolon.
    std::string GetDocString(int index) const;

    // Already-open when a document of this template holds the file the path names (two
    // spellings of one file are the same document), native when the path ends in any of
    // the template's extensions (case ignored), else foreign.
    int MatchDocType(const std::string& path, CQMEditorDoc** out) const;

    void AddDocument(CQMEditorDoc* doc) { documents_.push_back(doc); }
    void RemoveDocument(CQMEditorDoc* doc);
    const std::vector<CQMEditorDoc*>& Documents() const { return documents_; }

private:
    int resource_;
    std::string docString_;
    std::vector<CQMEditorDoc*> documents_;
};

// The three templates in the order they are registered.
std::vector<std::unique_ptr<CQMMultiDocTemplate>> MakeTemplates();

}  // namespace editor::shell
