// The engine's exports over its session and dialogs. No C++ exception leaves them.
#include <algorithm>
#include <cstring>
#include <exception>

#include "libs/abi/SSCE5332.h"
#include "libs/spell/spell_dialogs.h"
#include "libs/spell/spell_session.h"

namespace {

// Runs the body and turns a std::exception into the fallback, converted to the body's own return
// type, so one helper serves the 16-bit and 32-bit exports.
template <class F>
auto Guarded(int fallback, F body) -> decltype(body()) {
    try {
        return body();
    } catch (const std::exception&) {
        return static_cast<decltype(body())>(fallback);
    }
}

// Copies the text into a caller's buffer of `size` bytes; false when it does not fit.
bool CopyOut(const std::string& text, char* buffer, long size) {
    // The terminator needs room too: a four-letter word takes a size of at least 5. Nothing is
    // written when the text does not fit.
    if (buffer == nullptr || size <= 0 || text.size() >= static_cast<std::size_t>(size)) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// An id from an earlier session gives null, even while a newer session is open.
ssce::Session* SessionOf(int16_t sid) {
    ssce::Session* s = ssce::TheEngine().session.get();
    return s != nullptr && s->id == sid ? s : nullptr;
}

// The dialog's answer applied to the word in the block.
int32_t Apply(ssce::Session& s, ssce::CheckChoice& choice, int answer, char* block, int32_t size) {
    using namespace ssce;
    // Starting from the word itself means that Ignore and Add write it back unchanged, as does the
    // first suggestion when there is none.
    std::string result = choice.word;
    switch (answer) {
        case kAnswerIgnore:
            break;
        case kAnswerIgnoreAll:
            s.ignoreAll.insert(choice.word);
            break;
        case kAnswerChange:
            result = choice.changeTo;
            break;
        case kAnswerFirstSuggestion:
            if (!choice.suggestions.empty()) result = choice.suggestions.front();
            break;
        case kAnswerChangeAll:
            result = choice.changeTo;
            // Remembered for the session, so CheckWordIn answers the same spelling with this
            // replacement from now on.
            s.changeAll[choice.word] = result;
            break;
        case kAnswerAdd:
            if (!AddWord(s, choice.word)) return SSCE_BAD_ARGUMENT_ERR;
            break;
        default:
            return SSCE_CANCEL_ERR;
    }
    // On success the result is the block's new length without the terminator.
    return CopyOut(result, block, size) ? static_cast<int32_t>(result.size()) : SSCE_BAD_ARGUMENT_ERR;
}

}  // namespace

QM_EXPORT int16_t QMAPI SSCE_SetRegTreeName(const char* regTreeName) {
    ssce::Engine& engine = ssce::TheEngine();
    // The id counter outlives the reset, so the next session does not reuse the id a caller may
    // still hold. The open session, the folder, the help file and the dialog origin all go back to
    // their defaults.
    const int16_t lastId = engine.lastId;
    engine = ssce::Engine{};
    engine.lastId = lastId;
    engine.tree = regTreeName != nullptr ? regTreeName : "";
    return 0;
}

QM_EXPORT int16_t QMAPI SSCE_GetSid() {
    return Guarded(SSCE_NO_SESSION_ERR, [] {
        ssce::Engine& engine = ssce::TheEngine();
        return ssce::OpenSession(engine) ? engine.session->id : SSCE_NO_SESSION_ERR;
    });
}

QM_EXPORT void QMAPI SSCE_GetMainLexPath(char* path, int16_t pathSz) {
    ssce::Engine& engine = ssce::TheEngine();
    const std::string folder =
        !engine.mainLexPath.empty() ? engine.mainLexPath : ssce::TreeString(engine.tree, "MainLexPath", "");
    if (path == nullptr || pathSz <= 0) return;
    // Cuts a long path instead of refusing it, keeping one byte for the terminator: a size of 5
    // turns "C:\lex" into "C:\l".
    const std::size_t n = std::min(folder.size(), static_cast<std::size_t>(pathSz - 1));
    std::memcpy(path, folder.data(), n);
    path[n] = '\0';
}

QM_EXPORT int16_t QMAPI SSCE_SetMainLexPath(const char* path) {
    // Takes effect at the next OpenSession; an open session keeps its dictionary. Null or empty
    // brings back the tree's MainLexPath.
    ssce::TheEngine().mainLexPath = path != nullptr ? path : "";
    return 0;
}

QM_EXPORT int16_t QMAPI SSCE_SetHelpFile(const char* helpFile) {
    ssce::TheEngine().helpFile = helpFile != nullptr ? helpFile : "";
    return 0;
}

QM_EXPORT int16_t QMAPI SSCE_CheckWord(int16_t sid, const char* word, char* replWord, int16_t replWordSz) {
    return Guarded(SSCE_BAD_ARGUMENT_ERR, [&]() -> int16_t {
        ssce::Session* s = SessionOf(sid);
        if (s == nullptr) return SSCE_NO_SESSION_ERR;
        if (word == nullptr) return SSCE_BAD_ARGUMENT_ERR;
        std::string replacement;
        const int16_t status = ssce::CheckWordIn(*s, word, replacement);
        // A replacement that does not fit is reported as a misspelling, so the caller never sees a
        // change result without its text.
        if (status == SSCE_AUTO_CHANGE_WORD_RSLT && !CopyOut(replacement, replWord, replWordSz))
            return SSCE_MISSPELLED_WORD_RSLT;
        return status;
    });
}

QM_EXPORT void QMAPI SSCE_SetDialogOrigin(int16_t x, int16_t y) {
    ssce::TheEngine().dialogX = x;
    ssce::TheEngine().dialogY = y;
}

QM_EXPORT int32_t QMAPI SSCE_CheckBlockDlg(uint32_t, char* block, int32_t blkLen, int32_t blkSz, int16_t) {
    return Guarded(SSCE_BAD_ARGUMENT_ERR, [&]() -> int32_t {
        ssce::Engine& engine = ssce::TheEngine();
        if (engine.session == nullptr) return SSCE_NO_SESSION_ERR;
        // The length must be below the size, which leaves room for the terminator when the same
        // word is written back.
        if (block == nullptr || blkLen < 0 || blkLen >= blkSz) return SSCE_BAD_ARGUMENT_ERR;
        ssce::CheckChoice choice;
        // The whole block is treated as one word, not split into several.
        choice.word.assign(block, static_cast<std::size_t>(blkLen));
        choice.suggestions = ssce::Suggest(*engine.session, choice.word);
        choice.changeTo = choice.suggestions.empty() ? choice.word : choice.suggestions.front();
        choice.x = engine.dialogX;
        choice.y = engine.dialogY;
        // Options opened from the dialog update the session's switches at once, but the
        // suggestions already listed stay as they were computed.
        choice.options = [] { SSCE_OptionsDlg(0); };
        const int answer = ssce::RunCheckDialog(choice);
        return Apply(*engine.session, choice, answer, block, blkSz);
    });
}

QM_EXPORT int16_t QMAPI SSCE_OptionsDlg(uint32_t) {
    return Guarded(0, [] {
        ssce::RunOptionsDialog(ssce::TheEngine().tree);
        // The open session follows the stored settings without being reopened. Its cached
        // dictionary answers remain valid, since they are kept per exact spelling and do not
        // depend on the switches.
        if (ssce::TheEngine().session != nullptr)
            ssce::TheEngine().session->switches = ssce::ReadSwitches(ssce::TheEngine().tree);
        return int16_t{0};
    });
}
