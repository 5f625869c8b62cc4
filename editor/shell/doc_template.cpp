/*
 * Sorts paths to document templates and keeps each template's list of open documents. A template
 * is described by one string of newline-separated fields; Split cuts it, GetDocString picks a
 * field, and MatchDocType compares a path first with the open documents and then with the
 * extensions in field 4. The answer is a confidence that the application compares across the
 * templates MakeTemplates builds. The document pointers are not owned here, so a document has to
 * be removed from its template before it is destroyed.
 */
#include "editor/shell/doc_template.h"

#include <algorithm>

#include "editor/core/qm_editor_doc.h"
#include "platform/cp1252.h"
#include "platform/paths.h"

namespace editor::shell {

namespace {

// Empty parts are kept, so a field's position never shifts when an earlier one is blank. Empty
// text gives one empty part, never an empty vector.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        parts.emplace_back(text.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

}  // namespace

CQMMultiDocTemplate::CQMMultiDocTemplate(int resource, std::string docString)
    : resource_(resource), docString_(std::move(docString)) {}

std::string CQMMultiDocTemplate::GetDocString(int index) const {
    const std::vector<std::string> fields = Split(docString_, '\n');
    if (index < 0 || static_cast<std::size_t>(index) >= fields.size()) return {};
    std::string field = fields[static_cast<std::size_t>(index)];
    // Only field 4 is rewritten: ".sec;.prn" becomes ".sec;*.prn", with no asterisk before the
    // first extension. MatchDocType has to strip the asterisk again.
    if (index != 4) return field;
    std::string starred;
    for (char c : field) {
        starred += c;
        if (c == ';') starred += '*';
    }
    return starred;
}

int CQMMultiDocTemplate::MatchDocType(const std::string& path, CQMEditorDoc** out) const {
    if (out != nullptr) *out = nullptr;
    // An untitled document has an empty path too, so an empty path is turned away before any
    // comparison.
    if (path.empty()) return kAttemptForeign;
    // Open documents come before the extension test, so a file opened under a foreign extension is
    // still found.
    for (CQMEditorDoc* doc : documents_) {
        if (win::IsSameFile(doc->GetPathName(), path)) {
            if (out != nullptr) *out = doc;
            return kAlreadyOpen;
        }
    }
    // A dot followed by a backslash belongs to a folder: "C:\a.b\file" has no extension and is
    // foreign.
    const std::size_t point = path.rfind('.');
    if (point == std::string::npos || path.find('\\', point) != std::string::npos) {
        return kAttemptForeign;
    }
    const std::string extension = path.substr(point);
    for (std::string ext : Split(GetDocString(4), ';')) {
        if (!ext.empty() && ext.front() == '*') ext.erase(0, 1);
        if (!ext.empty() && win::EqualNoCase(ext, extension)) return kAttemptNative;
    }
    return kAttemptForeign;
}

void CQMMultiDocTemplate::RemoveDocument(CQMEditorDoc* doc) {
    documents_.erase(std::remove(documents_.begin(), documents_.end(), doc), documents_.end());
}

// The order matters: when all answer foreign, the first template, the section one, takes the path.
std::vector<std::unique_ptr<CQMMultiDocTemplate>> MakeTemplates() {
    std::vector<std::unique_ptr<CQMMultiDocTemplate>> templates;
    templates.push_back(std::make_unique<CQMMultiDocTemplate>(
        130, "\n0000\nQM Section File\nQM Section Files (*.sec, *.prn)\n.sec;.prn\nQMSection\nQM Section File"));
    templates.push_back(std::make_unique<CQMMultiDocTemplate>(
        131,
        "\ndoc\nQM Document File\nQM Document Files (*.rpt, *.toc, *.doc, *.ref)\n"
        ".rpt;.doc;.toc;.ref\nQMDocFile\nQM DocFile"));
    templates.push_back(std::make_unique<CQMMultiDocTemplate>(
        132, "\noth\nQM Other File\nQM Other Files (*.oth)\n.oth\nQMOthFile\nQM OthFile"));
    return templates;
}

}  // namespace editor::shell
