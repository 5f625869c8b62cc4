/*
 * Forwards the editor's calls to functions in separately loaded libraries. The base constructor
 * makes the single load attempt, and the handle it stores decides every later lookup. Most
 * wrappers are one pass through CallOr, which takes the bound function, its failure value and the
 * arguments; those written out by hand call a function whose own result is not the answer, or have
 * a fallback. A fetched function is usable only while its binding object lives, since the
 * destructor releases the library.
 */
#include "editor/core/library_bindings.h"

#include "platform/ui.h"

namespace editor {

namespace {

// Calls the function when it is there, else answers the failure value.
template <class Bound, class Lib, class R, class... A>
R CallOr(Bound& bound, const Lib& lib, R missing, A... args) {
    // The type of the failure value is also the return type, and the function's result is cast to
    // it. That is why wrappers with a text result pass a null cast to char*: a bare nullptr would
    // make R the null pointer's own type.
    if (auto fn = bound.Get(lib)) return static_cast<R>(fn(args...));
    return missing;
}

}  // namespace

// After a failed load the handle stays 0, and each Get then answers null without trying the
// library again.
LibraryBinding::LibraryBinding(const char* fileName, const char* message) : module_(win::LoadLibrary(fileName)) {
    if (module_ == 0 && message != nullptr) {
        ui::ShowMessage(message, "File Unavailable", win::MB_OK | win::MB_ICONERROR);
    }
}

LibraryBinding::~LibraryBinding() {
    if (module_ != 0) win::FreeLibrary(module_);
}

CQmTagLibDll::CQmTagLibDll()
    : LibraryBinding("qmtaglib.dll",
                     "Unable to load Quillmark file qmtaglib.dll.  Please contact Quillmark "
                     "support.") {}

int CQmTagLibDll::QMMakePath(const char* path) { return CallOr(makePath_, *this, 0, path); }
int CQmTagLibDll::IsValid2004SectionName(const char* name) { return CallOr(isValid2004_, *this, 0, name); }
int CQmTagLibDll::QMSetSameFileTime(const char* fileToChange, const char* fileWithTimes) {
    return CallOr(sameFileTime_, *this, 0, fileToChange, fileWithTimes);
}
int CQmTagLibDll::QMRegFolder(const char* app, const char* folder, char* buf, int32_t* len) {
    return CallOr(regFolder_, *this, 0, app, folder, buf, len);
}
char* CQmTagLibDll::QMGetUserSettings(const char* app, const char* folder) {
    return CallOr(userSettings_, *this, static_cast<char*>(nullptr), app, folder);
}
int CQmTagLibDll::ReadRegistryString(const char* app, const char* folder, const char* name, char* buf, int size) {
    return CallOr(readString_, *this, 0, app, folder, name, buf, size);
}
int CQmTagLibDll::WriteRegistryString(const char* app, const char* folder, const char* name, const char* value) {
    return CallOr(writeString_, *this, 0, app, folder, name, value);
}
int CQmTagLibDll::WriteRegistryValue(const char* app, const char* folder, const char* name, const void* data,
                                     uint32_t type, uint32_t len) {
    return CallOr(writeValue_, *this, 0, app, folder, name, data, type, len);
}
// A missing function gives -1 here and in GetSupRefPath, where the other int wrappers of this
// class give 0; the buffer is then left as it was.
int CQmTagLibDll::GetORXLPath(char* buf, int size) { return CallOr(orxlPath_, *this, -1, buf, size); }
int CQmTagLibDll::GetSupRefPath(char* buf, int size) { return CallOr(supRefPath_, *this, -1, buf, size); }
int CQmTagLibDll::GetIniPath(const char* name, char* buf, int size) {
    return CallOr(iniPath_, *this, 0, name, buf, size);
}
int CQmTagLibDll::QMJobDefaultMaster(char* buf, const char* jobFolder) {
    if (buf != nullptr) buf[0] = '\0';
    auto fn = defaultMaster_.Get(*this);
    if (fn == nullptr) return 0;
    // The returned pointer is reduced to 1 or 0, so 0 stands both for a null result and for a
    // missing function.
    return fn(buf, jobFolder) != nullptr ? 1 : 0;
}
int CQmTagLibDll::GenSuppNoMstr(uint32_t owner, const char* listPath, const char* templatePath) {
    return CallOr(genSupp_, *this, 0, owner, listPath, templatePath);
}
int CQmTagLibDll::GetProjectViewPrefs(const char* folder, int isJob) {
    return CallOr(viewPrefs_, *this, 0, folder, isJob);
}
void CQmTagLibDll::ReadPrntCnfg(int16_t type, const char* name, const char* projectPath, PrintFormat* record,
                                const char* file) {
    // This record only fills the function's parameter and is dropped on return; what the caller
    // gets back is in `record`.
    PrinterInfo info{};
    if (auto fn = readConfig_.Get(*this)) {
        fn(type, 1, name, projectPath, projectPath, record, &info, nullptr, file, nullptr);
    }
}

CQmPrep32Dll::CQmPrep32Dll()
    : LibraryBinding("qmprep32.dll",
                     "Unable to load Quillmark file qmprep32.dll.  Please contact Quillmark "
                     "support.") {}

int CQmPrep32Dll::GenPullTable(const char* source, const char* target, int progress, int isMaster) {
    auto fn = pullTable_.Get(*this);
    if (fn == nullptr) return 0;
    // The answer 1 says only that the function was called, not that a table was made.
    fn(source, target, progress, isMaster, 0);
    return 1;
}
int CQmPrep32Dll::ProcCopySection(const char* from, const char* to) {
    return CallOr(copySection_, *this, -1, from, to);
}
int CQmPrep32Dll::TrimWS(char* text) { return CallOr(trim_, *this, 0, text); }
int CQmPrep32Dll::StripThisTag(char* buffer, int defaultState, const char* tagTail) {
    // The state is both an argument and the failure value: with state 1 and no function, the
    // answer is 1 and the buffer is unchanged.
    return CallOr(stripThis_, *this, defaultState, buffer, defaultState, tagTail);
}
int CQmPrep32Dll::StripTags(char* buffer) { return CallOr(strip_, *this, 0, buffer); }
int CQmPrep32Dll::StripTagsAndNormalize(char* buffer, int size, int xml) {
    if (auto fn = stripNormalize_.Get(*this)) return fn(buffer, size, xml);
    // StripTags is looked up separately, so it may be there when the fuller function is not. On
    // this path `size` and `xml` go unused and its result is dropped.
    StripTags(buffer);
    return 0;
}
int CQmPrep32Dll::RemoveTagLeaveText(char* buffer, const char* tag) {
    return CallOr(removeTag_, *this, 0, buffer, tag);
}
int CQmPrep32Dll::ConvertXMLEntities(char* buffer, int start) {
    auto fn = convert_.Get(*this);
    if (fn == nullptr) return 0;
    // As in GenPullTable, 1 reports that the call was made, not what it converted.
    fn(buffer, start);
    return 1;
}
char* CQmPrep32Dll::GetWord(char* text, char* out, const char* openTag, const char* closeTag, const char* stopTag,
                            int maxLen, int flatten, int joinLines) {
    return CallOr(getWord_, *this, static_cast<char*>(nullptr), text, out, openTag, closeTag, stopTag, maxLen, flatten,
                  joinLines);
}

CQmPrint32Dll::CQmPrint32Dll()
    : LibraryBinding("qmprint32.dll",
                     "Unable to load Quillmark file qmprint32.dll.  Please contact Quillmark "
                     "support.") {}

CQmHtmHlpDll::CQmHtmHlpDll()
    : LibraryBinding("QmHtmHlp.dll",
                     "Unable to load Quillmark file QmHtmHlp.dll.  Editor help will not be "
                     "available.") {}

int CQmHtmHlpDll::QmCallRoboHelp(uint32_t owner, const char* helpFile, uint32_t command, uint32_t data, int browser) {
    return CallOr(help_, *this, 0, owner, helpFile, command, data, browser);
}

CQMExtendDll::CQMExtendDll()
    : LibraryBinding("QMExtend.dll",
                     "Unable to load Quillmark file QMExtend.dll.  Please contact Quillmark "
                     "support.") {}

// No box reports this library's absence, so IsLoaded is the way to learn of it.
CSpellEngineDll::CSpellEngineDll() : LibraryBinding("SSCE5332.dll", nullptr) {}

}  // namespace editor
