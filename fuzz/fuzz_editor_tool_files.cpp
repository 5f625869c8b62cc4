// The editor tools' files of any bytes. As `tailor.tag` of the current folder: the add
// dialog lists no name it would refuse, a refused typed name changes nothing, and its OK
// rewrites the file sorted, each name once, with every name it listed and the names chosen
// and no refused one. As each user lexicon of the spell engine (userdic.tlx, correct.tlx,
// engineer.tlx), read by a session of the built engine: every word read is accepted, every
// change answered with its replacement, and a word added through the check dialog is
// accepted by the next session with every word of before.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "editor/core/qm_editor_doc.h"
#include "editor/view/tailoring.h"
#include "fuzz/scratch.h"
#include "libs/abi/SSCE5332.h"
#include "libs/spell/lexicon.h"
#include "libs/spell/spell_dialogs.h"
#include "platform/modules.h"
#include "platform/registry.h"
#include "platform/ui_forwarding.h"

namespace {

namespace fs = std::filesystem;
using editor::view::CAddTailor;

constexpr char kTree[] = "Software\\Fuzz\\SSCE";
constexpr char kAdded[] = "zqxadded";
constexpr const char* kLexicons[] = {"userdic.tlx", "correct.tlx", "engineer.tlx"};
// What the lexicons not fuzzed hold.
constexpr const char* kOtherLexicons[] = {"alpha\r\n", "teh\tthe\r\n", "girder\r\n"};

// Boxes answered quietly; the spelling dialog answers Add.
class Answers : public ui::ForwardingHandler {
public:
    int MessageBox(const ui::Prompt& prompt) override { return ui::DefaultAnswer(prompt.type); }
    int ShowModal(ui::ModalForm& form) override { return form.FormName() == "SpellCheckDialog" ? ssce::kAnswerAdd : 0; }
};

struct Engine {
    decltype(&SSCE_SetRegTreeName) setTree = nullptr;
    decltype(&SSCE_SetMainLexPath) setMainPath = nullptr;
    decltype(&SSCE_GetSid) session = nullptr;
    decltype(&SSCE_CheckWord) check = nullptr;
    decltype(&SSCE_CheckBlockDlg) dialog = nullptr;
};

void SetValue(win::HKEY key, const char* name, const std::string& value) {
    win::RegSetValueEx(key, name, 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>(value.c_str()),
                       static_cast<win::DWORD>(value.size() + 1));
}

void SetNumber(win::HKEY key, const char* name, win::DWORD value) {
    win::RegSetValueEx(key, name, 0, win::REG_DWORD, reinterpret_cast<const win::BYTE*>(&value), sizeof value);
}

// The engine of the program folder, kept loaded (the fuzzer reads its coverage), over a
// dictionary of one word and the three lexicons, every ignore switch off.
const Engine& TheEngine() {
    static const Engine engine = [] {
        qmfuzz::WriteHost(qmfuzz::DriveC() / "main" / "fz.aff", "SET ISO8859-1\n");
        qmfuzz::WriteHost(qmfuzz::DriveC() / "main" / "fz.dic", "1\nzzz\n");
        fs::create_directories(qmfuzz::DriveC() / "lex");
        win::HKEY key = 0;
        win::RegCreateKey(win::HKEY_CURRENT_USER, kTree, &key);
        SetValue(key, "MainLexFiles", "fz");
        SetValue(key, "UserLexPath", "C:\\lex");
        SetValue(key, "UserLexFiles", "userdic.tlx,correct.tlx,engineer.tlx");
        for (const char* name : {"IgnoreAllCapsWords", "IgnoreNonAlphaWords", "IgnoreDomainNames"})
            SetNumber(key, name, 0);
        SetNumber(key, "CaseSensitive", 1);
        win::RegCloseKey(key);
        const win::HMODULE module = win::LoadLibrary("SSCE5332.dll");
        Engine e{win::ProcAs<decltype(&SSCE_SetRegTreeName)>(module, "SSCE_SetRegTreeName"),
                 win::ProcAs<decltype(&SSCE_SetMainLexPath)>(module, "SSCE_SetMainLexPath"),
                 win::ProcAs<decltype(&SSCE_GetSid)>(module, "SSCE_GetSid"),
                 win::ProcAs<decltype(&SSCE_CheckWord)>(module, "SSCE_CheckWord"),
                 win::ProcAs<decltype(&SSCE_CheckBlockDlg)>(module, "SSCE_CheckBlockDlg")};
        if (!e.setTree || !e.setMainPath || !e.session || !e.check || !e.dialog)
            qmfuzz::Finding("spell engine", "not loaded");
        return e;
    }();
    return engine;
}

// The host files of the inputs, named once for the run.
const fs::path& TailorFile() {
    static const fs::path file = qmfuzz::DriveC() / "fuzz" / "tailor.tag";
    return file;
}

const fs::path& LexiconFile(std::size_t i) {
    static const std::vector<fs::path> files = [] {
        std::vector<fs::path> paths;
        for (const char* name : kLexicons) paths.push_back(qmfuzz::DriveC() / "lex" / name);
        return paths;
    }();
    return files[i];
}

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
    const fs::path& file = TailorFile();
    qmfuzz::WriteHost(file, bytes);
    editor::CQMEditorDoc doc;
    std::string chosen;
    CAddTailor dialog(doc, chosen, 0, 0, nullptr, CAddTailor::kAdd, nullptr);
    dialog.OnInitDialog();
    const std::vector<std::string> listed = dialog.Items();
    for (const std::string& name : listed)
        if (editor::view::IsRefusedOptionName(name)) qmfuzz::Finding("refused name listed", name);
    dialog.OnEditOptions("A=B");
    if (dialog.OnOK() != CAddTailor::kStayOpen || qmfuzz::ReadHost(file) != bytes)
        qmfuzz::Finding("refused typed name changed the file", bytes);
    // The first and last names picked from the list and one typed, as a user adds them.
    std::string picked;
    if (!listed.empty()) {
        const int last = static_cast<int>(listed.size()) - 1;
        dialog.OnSelectOptions(last == 0 ? std::vector<int>{0} : std::vector<int>{0, last});
        picked = dialog.OptionText() + ",";
    }
    dialog.OnEditOptions(picked + "new");
    if (dialog.OnOK() != win::IDOK) qmfuzz::Finding("names not taken", dialog.OptionText());
    const std::vector<std::string> lines = Lines(qmfuzz::ReadHost(file));
    const std::set<std::string> written(lines.begin(), lines.end());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (editor::view::IsRefusedOptionName(lines[i])) qmfuzz::Finding("refused name kept", lines[i]);
        if (i > 0 && !(lines[i - 1] < lines[i])) qmfuzz::Finding("names not sorted once", lines[i]);
    }
    for (const std::string& name : listed)
        if (written.count(name) == 0) qmfuzz::Finding("listed name lost", name);
    for (const std::string& name : editor::view::SplitOptions(chosen))
        if (written.count(name) == 0) qmfuzz::Finding("chosen name not written", name);
}

// The words and changes of the three lexicon files as the engine's reader takes them.
ssce::Lexicon ReadAll(const std::vector<std::string>& files) {
    ssce::Lexicon all;
    for (const std::string& bytes : files) ssce::ReadLexicon(bytes, all);
    return all;
}

int16_t OpenSession(const Engine& engine) {
    engine.setTree(kTree);
    engine.setMainPath("C:\\main");
    const int16_t sid = engine.session();
    if (sid < 0) qmfuzz::Finding("no spelling session", std::to_string(sid));
    return sid;
}

// Every word of the lexicons is accepted, or replaced when a change names it too.
void CheckAccepted(const Engine& engine, int16_t sid, const ssce::Lexicon& all) {
    char replacement[ssce::kMaxWordLength + 1] = {};
    for (const std::string& word : all.words) {
        const int16_t status = engine.check(sid, word.c_str(), replacement, sizeof replacement);
        if (status != (all.changes.count(word) != 0 ? SSCE_AUTO_CHANGE_WORD_RSLT : 0))
            qmfuzz::Finding("lexicon word not accepted", word);
    }
    for (const auto& [wrong, right] : all.changes) {
        if (engine.check(sid, wrong.c_str(), replacement, sizeof replacement) != SSCE_AUTO_CHANGE_WORD_RSLT ||
            right != replacement)
            qmfuzz::Finding("change not answered", wrong);
    }
}

void Lexicons(std::uint8_t pick, const std::string& bytes) {
    const Engine& engine = TheEngine();
    const std::size_t fuzzed = pick % std::size(kLexicons);
    std::vector<std::string> files;
    for (std::size_t i = 0; i < std::size(kLexicons); ++i) {
        files.push_back(i == fuzzed ? bytes : kOtherLexicons[i]);
        qmfuzz::WriteHost(LexiconFile(i), files.back());
    }
    const ssce::Lexicon all = ReadAll(files);
    CheckAccepted(engine, OpenSession(engine), all);
    const std::string& before = files[0];
    char block[ssce::kMaxWordLength + 1] = {};
    std::snprintf(block, sizeof block, "%s", kAdded);
    if (engine.dialog(0, block, static_cast<int32_t>(std::strlen(kAdded)), sizeof block, 0) < 0)
        qmfuzz::Finding("word not added", before);
    if (qmfuzz::ReadHost(LexiconFile(0)) != ssce::WithWordAdded(before, kAdded))
        qmfuzz::Finding("lexicon rewritten", before);
    ssce::Lexicon after = all;
    after.words.insert(kAdded);
    CheckAccepted(engine, OpenSession(engine), after);
    // A new tree closes the session, so the input frees what it took: an input that leaves
    // more blocks than it found is run again for a leak check.
    engine.setTree(kTree);
}

}  // namespace

// The add dialog reads `tailor.tag` of the current folder: a folder on C:, the command
// line's own paths made absolute first. Every input renames over the files of C:\fuzz and
// C:\lex, so their folders are never older than the settle margin: their stamps are
// trusted at once, and the drive, whose files stay small, has no capacity to total.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qmfuzz::AnchorArguments(argc, argv);
    qmfuzz::DropDriveCapacity();
    qmfuzz::TrustStampsAtOnce();
    fs::create_directories(qmfuzz::DriveC() / "fuzz");
    fs::current_path(qmfuzz::DriveC() / "fuzz");
    ui::SetHandler(std::make_shared<Answers>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<qmfuzz::PickedInput> input = qmfuzz::SplitPick(data, size);
    if (!input) return 0;
    if ((input->pick & 1) == 0) KnownNames(input->rest);
    else Lexicons(static_cast<std::uint8_t>(input->pick >> 1), input->rest);
    return 0;
}
