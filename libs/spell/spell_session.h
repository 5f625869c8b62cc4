#pragma once
// The engine's state: the registry tree of its settings, the main lexicon folder, and the
// one open session (hunspell over the main lexicon, the user lexicons, the words ignored
// and changed for the rest of the check).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "libs/spell/lexicon.h"
#include "libs/spell/switches.h"
#include "platform/registry.h"

class Hunspell;

namespace ssce {

struct Session {
    int16_t id = -1;
    std::shared_ptr<Hunspell> main;  // shared with the next session over the same files
    Lexicon user;
    std::unordered_set<std::string> foldedWords;  // the user words after the case fold
    std::string addFile;                          // the Windows path Add writes to (the first user lexicon)
    std::unordered_set<std::string> ignoreAll;
    std::unordered_map<std::string, std::string> changeAll;
    // The main lexicon's answer for each word asked: a text repeats its words, and the
    // answer of the dictionary a session opened stays the same for the session.
    std::unordered_map<std::string, bool> mainAnswers;
    Switches switches;
    ~Session();
};

struct Engine {
    std::string tree;
    std::string mainLexPath;  // set by SetMainLexPath; the tree's value otherwise
    std::string helpFile;
    int dialogX = -1;
    int dialogY = -1;
    int16_t lastId = 0;
    std::unique_ptr<Session> session;
};

// The engine of this process (reset with the platform's state).
Engine& TheEngine();

// The settings tree opened once for the reads of one task (a session's opening reads a
// dozen values); a value gives its default when it or the tree is missing.
class TreeReader {
public:
    explicit TreeReader(const std::string& tree);
    ~TreeReader();
    TreeReader(const TreeReader&) = delete;
    TreeReader& operator=(const TreeReader&) = delete;
    std::string String(const char* name, const std::string& def) const;
    int Number(const char* name, int def) const;

private:
    // The value's bytes when it has the type.
    bool Query(const char* name, win::DWORD type, void* data, win::DWORD& size) const;

    win::HKEY key_ = 0;
};

// A value of the settings tree; the default when missing.
std::string TreeString(const std::string& tree, const char* name, const std::string& def);
void WriteTreeNumber(const std::string& tree, const char* name, int value);
Switches ReadSwitches(const TreeReader& tree);
Switches ReadSwitches(const std::string& tree);

// Opens a new session from the settings; false when the main lexicon cannot be opened.
bool OpenSession(Engine& engine);

// The status of a word in the session, with the replacement of a change entry.
int16_t CheckWordIn(Session& session, const std::string& word, std::string& replacement);

// The main lexicon's suggestions for a word, as the switches allow.
std::vector<std::string> Suggest(Session& session, const std::string& word);

// Adds the word to the first user lexicon (through the atomic writer) and to the session.
bool AddWord(Session& session, const std::string& word);

}  // namespace ssce
