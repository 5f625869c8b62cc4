#pragma once
// The engine's switches as its settings tree holds them, shared by the engine and its
// dialog library.
namespace ssce {

// The switches of the settings tree, with the values the editor writes.
struct Switches {
    bool caseSensitive = true;
    bool ignoreAllCaps = true;
    bool ignoreNonAlpha = true;
    bool suggestSplit = true;
    bool phonetic = true;
    bool ignoreDomainNames = true;
    int minSuggestDepth = 50;
};

// One switch: its value name and member.
struct SwitchName {
    const char* name;
    bool Switches::*member;
};
extern const SwitchName kSwitchNames[6];

}  // namespace ssce
