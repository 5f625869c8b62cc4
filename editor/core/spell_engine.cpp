/*
 * Forwards each call to a function of the spell-check library, which is looked up through its
 * binding at the call, and answers a fixed code when the lookup gives null. One engine pointer for
 * the application is kept here as well; it is set from outside and not owned.
 */
#include "editor/core/spell_engine.h"

#include "platform/state.h"

namespace editor {

namespace {

SpellEngine*& Current() {
    static SpellEngine* engine = nullptr;
    // The static makes the reset register once, on first use; it sets the pointer back to null and
    // deletes nothing.
    static const bool registered = [] {
        win::RegisterModuleStateReset([] { engine = nullptr; });
        return true;
    }();
    (void)registered;
    return engine;
}

}  // namespace

SpellEngine* TheSpellEngine() { return Current(); }
void SetSpellEngine(SpellEngine* engine) { Current() = engine; }

int SpellEngine::SetRegTreeName(const std::string& tree) {
    auto fn = setTree_.Get(library_);
    return fn != nullptr ? fn(tree.c_str()) : kMissing;
}

int SpellEngine::GetSid() {
    auto fn = getSid_.Get(library_);
    return fn != nullptr ? fn() : kMissing;
}

void SpellEngine::GetMainLexPath(char* buffer, int size) {
    // The library takes 16-bit sizes, so a size above 32767 would not survive the cast; kPathSize,
    // 261, fits.
    if (auto fn = getMainLex_.Get(library_)) fn(buffer, static_cast<int16_t>(size));
}

int SpellEngine::SetMainLexPath(const std::string& folder) {
    auto fn = setMainLex_.Get(library_);
    return fn != nullptr ? fn(folder.c_str()) : kMissing;
}

int SpellEngine::SetHelpFile(const std::string& file) {
    auto fn = setHelp_.Get(library_);
    return fn != nullptr ? fn(file.c_str()) : kMissing;
}

int SpellEngine::CheckWord(int sid, const std::string& word, char* replacement, int size) {
    auto fn = checkWord_.Get(library_);
    return fn != nullptr ? fn(static_cast<int16_t>(sid), word.c_str(), replacement, static_cast<int16_t>(size))
                         : kMissing;
}

void SpellEngine::SetDialogOrigin(int x, int y) {
    if (auto fn = setOrigin_.Get(library_)) fn(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// Only the context is narrowed to 16 bits; length and size go through as full integers.
int SpellEngine::CheckBlockDlg(win::HWND parent, char* block, int length, int size, int context) {
    auto fn = checkBlock_.Get(library_);
    return fn != nullptr ? fn(parent, block, length, size, static_cast<int16_t>(context)) : kMissing;
}

int SpellEngine::OptionsDlg(win::HWND parent) {
    auto fn = options_.Get(library_);
    return fn != nullptr ? fn(parent) : kOptionsMissing;
}

}  // namespace editor
