#pragma once
// The exports of libSSCE5332.so, the spell-check engine the editor loads: plain C
// functions over 8-bit NUL-terminated texts, bound by name. The engine takes its options
// and lexicons from a registry tree under HKEY_CURRENT_USER, checks words against the main
// lexicon (a hunspell dictionary) and the user lexicons, and shows its own dialogs.
#include <cstdint>

#include "libs/abi/qmapi.h"

// CheckWord status bits, and the results the editor reads.
constexpr int16_t SSCE_MISSPELLED_WORD_RSLT = 1;
constexpr int16_t SSCE_AUTO_CHANGE_WORD_RSLT = 2;
constexpr int32_t SSCE_CANCEL_ERR = -17;
constexpr int16_t SSCE_NO_SESSION_ERR = -1;
constexpr int16_t SSCE_BAD_ARGUMENT_ERR = -8;

// The registry tree (below HKEY_CURRENT_USER) of the engine's settings; 0.
QM_EXPORT int16_t QMAPI SSCE_SetRegTreeName(const char* regTreeName);
// Opens a session with the lexicons the settings name (the previous one ends); its
// identifier, or a negative value when the main lexicon cannot be opened.
QM_EXPORT int16_t QMAPI SSCE_GetSid();
// The main lexicon folder, cut to the buffer.
QM_EXPORT void QMAPI SSCE_GetMainLexPath(char* path, int16_t pathSz);
// Sets the main lexicon folder for later sessions; 0.
QM_EXPORT int16_t QMAPI SSCE_SetMainLexPath(const char* path);
// The help file the dialogs name; 0.
QM_EXPORT int16_t QMAPI SSCE_SetHelpFile(const char* helpFile);
// 0 for a correct word; SSCE_AUTO_CHANGE_WORD_RSLT with the replacement in the buffer for a
// word the change lexicon (or Change All) replaces; SSCE_MISSPELLED_WORD_RSLT for a word no
// lexicon holds; negative for a bad session or argument.
QM_EXPORT int16_t QMAPI SSCE_CheckWord(int16_t sid, const char* word, char* replWord, int16_t replWordSz);
// Where the next check dialog opens (screen).
QM_EXPORT void QMAPI SSCE_SetDialogOrigin(int16_t x, int16_t y);
// Shows the check dialog for the word in the block; the block holds the text as the user
// left it. 0 or more when the dialog ended, SSCE_CANCEL_ERR after Cancel, another negative
// value for an error.
QM_EXPORT int32_t QMAPI SSCE_CheckBlockDlg(uint32_t parentWin, char* block, int32_t blkLen, int32_t blkSz,
                                           int16_t showContext);
// Shows the options dialog, which writes the switches back into the registry tree; 0.
QM_EXPORT int16_t QMAPI SSCE_OptionsDlg(uint32_t parentWin);
