// The editor tools' files of any bytes: a known-names file through the add dialog's list
// and its rewrite (sorted, each name once, no refused name kept), and a spelling lexicon
// through the engine's reader (only storable words and changes).
#include <cstdint>
#include <string>
#include <vector>

#include "editor/view/tailoring.h"
#include "fuzz/scratch.h"
#include "libs/spell/lexicon.h"

namespace {

constexpr char kTailorFile[] = "C:\\fuzz\\tailor.tag";

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < bytes.size()) {
        const std::size_t end = bytes.find('\n', from);
        if (end == std::string::npos) qmfuzz::Finding("rewrite left a line unended", bytes);
        lines.push_back(bytes.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

void KnownNames(const std::string& bytes) {
    qmfuzz::WriteHost(qmfuzz::DriveC() / "fuzz" / "tailor.tag", bytes);
    for (const std::string& name : editor::view::ReadTailorFile(kTailorFile))
        if (editor::view::IsRefusedOptionName(name)) qmfuzz::Finding("refused name listed", name);
    editor::view::RewriteTailorFile(kTailorFile, {"NEW", "A=B"});
    const std::vector<std::string> lines = Lines(qmfuzz::ReadHost(qmfuzz::DriveC() / "fuzz" / "tailor.tag"));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (editor::view::IsRefusedOptionName(lines[i])) qmfuzz::Finding("refused name kept", lines[i]);
        if (i > 0 && !(lines[i - 1] < lines[i])) qmfuzz::Finding("names not sorted once", lines[i]);
    }
}

void Lexicon(const std::string& bytes) {
    ssce::Lexicon lexicon;
    ssce::ReadLexicon(bytes, lexicon);
    for (const std::string& word : lexicon.words)
        if (!ssce::IsStorableWord(word)) qmfuzz::Finding("word not storable", word);
    for (const auto& [wrong, right] : lexicon.changes)
        if (!ssce::IsStorableWord(wrong) || !ssce::IsStorableWord(right)) qmfuzz::Finding("change not storable", wrong);
    ssce::Lexicon again;
    ssce::ReadLexicon(ssce::WithWordAdded(bytes, "added"), again);
    if (again.words.count("added") == 0) qmfuzz::Finding("added word not read back", bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<qmfuzz::PickedInput> input = qmfuzz::SplitPick(data, size);
    if (!input) return 0;
    qmfuzz::Root();
    if ((input->pick & 1) == 0) KnownNames(input->rest);
    else Lexicon(input->rest);
    return 0;
}
