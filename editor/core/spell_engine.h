#pragma once
// SpellEngine: the editor's binding of the spell-check engine's functions, looked up by
// name on first use in the engine library (CSpellEngineDll, loaded from the program
// folder only). A missing library or function answers -24 (-12 for the options dialog)
// without calling anything; 16-bit results are read as signed 16-bit numbers.
#include <cstdint>
#include <string>

#include "editor/core/library_bindings.h"
#include "libs/abi/SSCE5332.h"

namespace editor {

class SpellEngine {
public:
    static constexpr int kMissing = CSpellEngineDll::kMissing;
    static constexpr int kOptionsMissing = -12;
    static constexpr int kReplacementSize = 211;
    static constexpr int kPathSize = 261;

    explicit SpellEngine(const LibraryBinding& library) : library_(library) {}

    int SetRegTreeName(const std::string& tree);
    int GetSid();
    // Nothing happens without the function.
    void GetMainLexPath(char* buffer, int size);
    int SetMainLexPath(const std::string& folder);
    int SetHelpFile(const std::string& file);
    int CheckWord(int sid, const std::string& word, char* replacement, int size);
    void SetDialogOrigin(int x, int y);
    int CheckBlockDlg(win::HWND parent, char* block, int length, int size, int context);
    int OptionsDlg(win::HWND parent);

private:
    const LibraryBinding& library_;
    BoundFunction<&::SSCE_SetRegTreeName> setTree_{"SSCE_SetRegTreeName"};
    BoundFunction<&::SSCE_GetSid> getSid_{"SSCE_GetSid"};
    BoundFunction<&::SSCE_GetMainLexPath> getMainLex_{"SSCE_GetMainLexPath"};
    BoundFunction<&::SSCE_SetMainLexPath> setMainLex_{"SSCE_SetMainLexPath"};
    BoundFunction<&::SSCE_SetHelpFile> setHelp_{"SSCE_SetHelpFile"};
    BoundFunction<&::SSCE_CheckWord> checkWord_{"SSCE_CheckWord"};
    BoundFunction<&::SSCE_SetDialogOrigin> setOrigin_{"SSCE_SetDialogOrigin"};
    BoundFunction<&::SSCE_CheckBlockDlg> checkBlock_{"SSCE_CheckBlockDlg"};
    BoundFunction<&::SSCE_OptionsDlg> options_{"SSCE_OptionsDlg"};
};

// The application's engine binding; null before the application made one.
SpellEngine* TheSpellEngine();
void SetSpellEngine(SpellEngine* engine);

}  // namespace editor
