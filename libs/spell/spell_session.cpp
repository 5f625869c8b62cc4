/*
 * Keeps the spelling engine's process-wide state and decides the status of each word. OpenSession
 * reads the settings tree, takes the main dictionary from a one-entry cache, loads the user
 * lexicons, and puts the session in the engine once it is complete. CheckWordIn then tries the
 * session's own lists, the switches and the lexicons in that order, while Suggest asks the
 * dictionary for replacements. Words are Windows-1252 bytes throughout and become UTF-8 just for
 * Hunspell. AddWord changes the file first and the session after it.
 */
#include "libs/spell/spell_session.h"

#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/read_cache.h"
#include "platform/registry.h"

namespace ssce {

Session::~Session() = default;

namespace {

// The cast matters: a byte above 0x7F may be a negative char, which isalpha must not be given.
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// Characters that are not letters pass, so "B2B" and "42" both count; a single "A" does not,
// because one capital is an ordinary word.
bool IsAllCaps(const std::string& word) {
    return word.size() > 1 && std::all_of(word.begin(), word.end(), [](char c) {
               return !IsLetter(c) || std::isupper(static_cast<unsigned char>(c)) != 0;
           });
}

// An apostrophe or hyphen is enough: "don't" counts as well as "mp3".
bool HasNonAlpha(const std::string& word) { return !std::all_of(word.begin(), word.end(), IsLetter); }

// "name.example" or "name@example": letters on both sides of a dot or an at sign.
bool IsDomainName(const std::string& word) {
    // Looks at the first mark alone: ".net" fails because nothing stands before it, "end." because
    // nothing follows.
    const std::size_t at = word.find_first_of(".@");
    return at != std::string::npos && at > 0 && at + 1 < word.size() && word.find(' ') == std::string::npos;
}

// A user word is also accepted with a capital first letter, and in any case when case
// does not matter.
bool UserHolds(const Session& s, const std::string& word) {
    // The word must not be empty, since word[0] is read below; CheckWordIn returns early for an
    // empty one.
    if (s.user.words.count(word) != 0) return true;
    if (std::isupper(static_cast<unsigned char>(word[0])) != 0) {
        // Just the first letter is lowered: "Smith" finds a stored "smith", but "SMITH" becomes
        // "sMITH" and needs the folded set.
        std::string lower = word;
        lower[0] = win::LowerChar(lower[0]);
        if (s.user.words.count(lower) != 0) return true;
    }
    return !s.switches.caseSensitive && s.foldedWords.count(win::FoldCase(word)) != 0;
}

bool MainSpells(Session& s, const std::string& word) {
    // One lookup both finds an earlier answer and reserves a place for a new one; the false is a
    // placeholder until Hunspell has been asked.
    const auto [at, asked] = s.mainAnswers.try_emplace(word, false);
    if (asked) at->second = s.main->spell(win::Cp1252ToUtf8(word));
    return at->second;
}

bool MainHolds(Session& s, const std::string& word) {
    return MainSpells(s, word) || (!s.switches.caseSensitive && MainSpells(s, win::LowerCase(word)));
}

// Levenshtein distance with a single row: before pass i, row[j] is the distance from the first i-1
// characters of a to the first j of b. "cat" to "cut" gives 1, one substitution.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old row[j] is the next column's diagonal, so it has to be saved before it is
            // overwritten.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The main lexicon of the last session, with the stamps its files had before they were read.
struct KeptMain {
    std::filesystem::path aff;
    std::filesystem::path dic;
    win::FileStamp affStamp;
    win::FileStamp dicStamp;
    std::shared_ptr<Hunspell> main;
};

// A check opens a session for every block and reading the dictionary is most of the
// opening, so the last one read is used again while its files' settled stamps show them
// unchanged; null when a file is missing or not a regular file.
std::shared_ptr<Hunspell> MainLexicon(const std::filesystem::path& aff, const std::filesystem::path& dic) {
    static KeptMain kept;
    std::error_code error;
    if (!std::filesystem::is_regular_file(aff, error) || !std::filesystem::is_regular_file(dic, error)) return nullptr;
    // Stamps are taken before the read: if a file changes meanwhile, the kept stamp is the older
    // one and the next call reads again.
    const std::optional<win::FileStamp> affStamp = win::StampOf(aff);
    const std::optional<win::FileStamp> dicStamp = win::StampOf(dic);
    if (!affStamp || !dicStamp) return nullptr;
    if (kept.main && kept.aff == aff && kept.dic == dic && kept.affStamp == *affStamp && kept.dicStamp == *dicStamp)
        return kept.main;
    auto main = std::make_shared<Hunspell>(aff.c_str(), dic.c_str());
    // A dictionary with an unsettled stamp is handed out but not kept, and the former one is
    // dropped too. Sessions still using that one hold their own share of it.
    kept = win::IsSettled(*affStamp) && win::IsSettled(*dicStamp) ? KeptMain{aff, dic, *affStamp, *dicStamp, main}
                                                                  : KeptMain{};
    return main;
}

void ReadUserLexicons(Session& s, const std::string& folder, const std::string& files) {
    std::size_t from = 0;
    // The <= lets an empty list or a trailing comma give one empty name, which is skipped; from
    // then passes the size and the loop ends.
    while (from <= files.size()) {
        std::size_t comma = files.find(',', from);
        if (comma == std::string::npos) comma = files.size();
        const std::string name = files.substr(from, comma - from);
        from = comma + 1;
        if (name.empty() || name.find_first_of("\\/:") != std::string::npos) continue;
        const std::string path = folder + "\\" + name;
        // Set before the read, so the first acceptable name is the one AddWord writes to even when
        // its file cannot be read now.
        if (s.addFile.empty()) s.addFile = path;
        if (const std::optional<std::string> bytes = win::ReadFileBytes(path)) ReadLexicon(*bytes, s.user);
    }
}

}  // namespace

// The library may be unloaded, so its state is not registered with the platform's
// resets: a new settings tree starts it afresh instead (SSCE_SetRegTreeName).
Engine& TheEngine() {
    static Engine engine;
    return engine;
}

TreeReader::TreeReader(const std::string& tree) {
    // On failure the key stays 0, which makes each later Query fail and the caller's default
    // stand.
    if (win::RegOpenKeyEx(win::HKEY_CURRENT_USER, tree.c_str(), 0, win::KEY_READ, &key_) != win::ERROR_SUCCESS)
        key_ = 0;
}

TreeReader::~TreeReader() {
    if (key_ != 0) win::RegCloseKey(key_);
}

// On entry size is the room in data, on return the bytes found. A value of another type counts as
// missing.
bool TreeReader::Query(const char* name, win::DWORD type, void* data, win::DWORD& size) const {
    win::DWORD found = 0;
    return key_ != 0 &&
           win::RegQueryValueEx(key_, name, nullptr, &found, static_cast<win::BYTE*>(data), &size) ==
               win::ERROR_SUCCESS &&
           found == type;
}

std::string TreeReader::String(const char* name, const std::string& def) const {
    char buffer[1024] = {};
    // One byte is held back so the buffer stays terminated; strnlen drops a terminator stored with
    // the value.
    win::DWORD size = sizeof buffer - 1;
    return Query(name, win::REG_SZ, buffer, size) ? std::string(buffer, strnlen(buffer, size)) : def;
}

int TreeReader::Number(const char* name, int def) const {
    win::DWORD value = 0;
    win::DWORD size = sizeof value;
    return Query(name, win::REG_DWORD, &value, size) ? static_cast<int>(value) : def;
}

std::string TreeString(const std::string& tree, const char* name, const std::string& def) {
    return TreeReader(tree).String(name, def);
}

void WriteTreeNumber(const std::string& tree, const char* name, int value) {
    win::HKEY key = 0;
    if (win::RegCreateKey(win::HKEY_CURRENT_USER, tree.c_str(), &key) != win::ERROR_SUCCESS) return;
    const win::DWORD v = static_cast<win::DWORD>(value);
    win::RegSetValueEx(key, name, 0, win::REG_DWORD, reinterpret_cast<const win::BYTE*>(&v), sizeof v);
    win::RegCloseKey(key);
}

Switches ReadSwitches(const TreeReader& tree) {
    Switches s;
    // The values s starts with serve as the defaults for missing entries, and a stored number
    // other than 0 turns a switch on.
    for (const SwitchName& sw : kSwitchNames) s.*sw.member = tree.Number(sw.name, s.*sw.member ? 1 : 0) != 0;
    s.minSuggestDepth = tree.Number("MinSuggestDepth", s.minSuggestDepth);
    return s;
}

Switches ReadSwitches(const std::string& tree) { return ReadSwitches(TreeReader(tree)); }

bool OpenSession(Engine& engine) {
    // The old session goes first, so a failed opening leaves none rather than a stale one.
    engine.session.reset();
    auto session = std::make_unique<Session>();
    const TreeReader tree(engine.tree);
    const std::string folder = !engine.mainLexPath.empty() ? engine.mainLexPath : tree.String("MainLexPath", "");
    std::string mainFile = tree.String("MainLexFiles", "en_US");
    // Just the first name of the list is used: "en_US,en_GB" gives "en_US".
    mainFile = mainFile.substr(0, mainFile.find(','));
    if (folder.empty() || mainFile.empty() || mainFile.find_first_of("\\/:") != std::string::npos) return false;
    session->main =
        MainLexicon(win::HostPath(folder + "\\" + mainFile + ".aff"), win::HostPath(folder + "\\" + mainFile + ".dic"));
    if (!session->main) return false;
    session->switches = ReadSwitches(tree);
    ReadUserLexicons(*session, tree.String("UserLexPath", ""), tree.String("UserLexFiles", ""));
    // Has to follow the reading of the user lexicons, since UserHolds relies on this set when case
    // does not matter.
    for (const std::string& word : session->user.words) session->foldedWords.insert(win::FoldCase(word));
    // Ids run from 1 to 30000 and then start over: 29999 gives 30000, 30000 gives 1. A new session
    // thus never has the id of the one just before it.
    session->id = engine.lastId = static_cast<int16_t>(engine.lastId % 30000 + 1);
    engine.session = std::move(session);
    return true;
}

// The order is the precedence: words ignored for this check beat its changes, which beat the user
// lexicon's change entries, and all of them come before the switches and lexicons. A change entry
// therefore applies even to a correctly spelled word. 0 means accepted, 1 misspelled, 2 changed
// with replacement filled; otherwise replacement is left alone.
int16_t CheckWordIn(Session& s, const std::string& word, std::string& replacement) {
    if (word.empty()) return 0;
    if (s.ignoreAll.count(word) != 0) return 0;
    if (auto it = s.changeAll.find(word); it != s.changeAll.end()) {
        replacement = it->second;
        return 2;
    }
    if (auto it = s.user.changes.find(word); it != s.user.changes.end()) {
        replacement = it->second;
        return 2;
    }
    if (s.switches.ignoreAllCaps && IsAllCaps(word)) return 0;
    if (s.switches.ignoreDomainNames && IsDomainName(word)) return 0;
    if (s.switches.ignoreNonAlpha && HasNonAlpha(word)) return 0;
    if (UserHolds(s, word) || MainHolds(s, word)) return 0;
    return 1;
}

std::vector<std::string> Suggest(Session& s, const std::string& word) {
    std::vector<std::string> out;
    // The depth becomes a count from 1 to 20: 0 gives 1, 50 gives 10, 100 gives 20.
    const std::size_t most = static_cast<std::size_t>(std::clamp(s.switches.minSuggestDepth / 5, 1, 20));
    for (const std::string& utf8 : s.main->suggest(win::Cp1252ToUtf8(word))) {
        const std::string suggestion = win::Utf8ToCp1252(utf8);
        if (!s.switches.suggestSplit && suggestion.find_first_of(" -") != std::string::npos) continue;
        // Without phonetic suggestions, those more than two edits away are dropped; folding first
        // keeps case differences from counting as edits.
        if (!s.switches.phonetic && EditDistance(win::FoldCase(suggestion), win::FoldCase(word)) > 2) continue;
        out.push_back(suggestion);
        if (out.size() == most) break;
    }
    return out;
}

bool AddWord(Session& s, const std::string& word) {
    if (!IsStorableWord(word) || s.addFile.empty()) return false;
    const std::string old = win::ReadFileBytes(s.addFile).value_or(std::string());
    // The session learns the word only after the file is written, so a failed write leaves both
    // without it.
    if (!win::ReplaceFileBytes(s.addFile, WithWordAdded(old, word))) return false;
    s.user.words.insert(word);
    s.foldedWords.insert(win::FoldCase(word));
    return true;
}

}  // namespace ssce
