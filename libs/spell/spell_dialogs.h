#pragma once
// The engine's dialogs: the check dialog for one word ("SpellCheckDialog") and the
// options dialog ("SpellOptionsDialog"). Each is shown through ui::ShowModal. When the
// process runs Qt's widgets, the windows come from the engine's dialog library beside it
// (libSSCE5332Dialogs.so), whose controls a script can work; otherwise a bare form stands
// for each, which a scripted test answers with its result. The engine itself links no Qt.
#include <functional>
#include <string>
#include <vector>

#include "libs/spell/spell_session.h"

namespace ssce {

// What the check dialog ends with; a form answered without being run gives one of these.
enum CheckAnswer : int {
    kAnswerChange = 1,  // change to the "changeTo" text
    kAnswerCancel = 2,
    kAnswerIgnore = 3,
    kAnswerIgnoreAll = 4,
    kAnswerFirstSuggestion = 5,
    kAnswerChangeAll = 6,  // change to the "changeTo" text for the rest of the check
    kAnswerAdd = 7,        // add the word to the user lexicon
};

struct CheckChoice {
    std::string word;
    std::vector<std::string> suggestions;
    std::string changeTo;  // starts as the first suggestion, or the word
    int x = -1;
    int y = -1;
    std::function<void()> options;  // the Options button
};

// The dialog library's two functions: the check dialog's answer, and the options dialog
// over the switches (true after OK, the switches as the user left them).
using CheckWindowFn = int (*)(CheckChoice* choice);
using OptionsWindowFn = bool (*)(Switches* switches);

// Shows the check dialog; its answer (a CheckAnswer, 0 when no form was shown).
int RunCheckDialog(CheckChoice& choice);

// Shows the options dialog over the tree's switches, writing them back on OK.
void RunOptionsDialog(const std::string& tree);

}  // namespace ssce
