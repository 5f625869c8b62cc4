#pragma once
// Bracket Replacement's scan state: one run of the command over the text and, through a
// table grid, over a cell's text; with the settings of section "BRACKETS" of
// "quillsgml.ini" it reads and remembers.
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/win_types.h"

namespace editor {

class QMCug;

constexpr int kMaxBracketGroups = 20;
constexpr std::size_t kBracketTextMax = 1000;
constexpr unsigned char kItemBlank = 255;

enum BracketResult { kBracketReplace = 1, kBracketClose = 2, kBracketIgnore = 50, kBracketUndoLast = 52 };
enum BracketMode { kModeSelected = 0, kModeExisting = 1, kModeNoText = 2, kModeNewText = 3 };

// One run of the command, shared by the text and the table flows.
struct BracketScanState {
    int scanPosition = 0;
    bool done = false;
    QMCug* hitGrid = nullptr;
    int rememberedOptions[3] = {1, 0, 0};  // PRESERVETABLESPACING, VIEWOPTION, EDITANDPAUSE
    int rememberedDontMove = 0;
    bool firstPass = true;
    std::uint32_t searchFlags = 0;
    std::array<std::pair<int, int>, kMaxBracketGroups> groups{};
    std::array<unsigned char, kMaxBracketGroups> itemStates{};
    std::string text;  // the new text after OK
    win::RECT hitRect{};
    int result = kBracketClose;
    int found = 0;
    int edited = 0;
    int groupCount = 0;
    int pause = 0;
    int mode = kModeSelected;
    int detailsShown = 0;
    int dontMove = 0;
    int inTable = 0;
    int preserveTableSpacing = 1;
    const std::string* cellText = nullptr;
    int lastX = 0;
    int lastY = 0;

    // Reads the options of "BRACKETS", remembering them.
    void LoadSettings();
    // Whether the mode keeps the chosen fields' text (0, and 1, which chooses every field
    // first).
    bool KeepsChosenFields();
};

}  // namespace editor
