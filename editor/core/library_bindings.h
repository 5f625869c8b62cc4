#pragma once
// The editor's bindings of the libraries it calls by name: each loads its library when
// it is made (reporting a missing one once, in a "File Unavailable" box), fetches each
// function on its first call and answers a fixed failure value when the library or the
// function is missing.
#include <atomic>
#include <cstdint>
#include <string>

#include "libs/abi/QmHtmHlp.h"
#include "libs/abi/QmPrep32.h"
#include "libs/abi/QmTagLib.h"
#include "platform/modules.h"

namespace editor {

// One loaded library: the module handle, 0 when loading failed.
class LibraryBinding {
public:
    // message: the text shown when the library cannot be loaded; null loads silently.
    LibraryBinding(const char* fileName, const char* message);
    ~LibraryBinding();
    LibraryBinding(const LibraryBinding&) = delete;
    LibraryBinding& operator=(const LibraryBinding&) = delete;

    win::HMODULE Module() const { return module_; }
    bool IsLoaded() const { return module_ != 0; }

private:
    win::HMODULE module_ = 0;
};

// One function of a binding, looked up by name on each call until found. The pointer is
// an atomic, so loader threads that call at once store the same value safely.
template <auto Export>
class BoundFunction {
public:
    using Fn = decltype(Export);
    explicit BoundFunction(const char* name) : name_(name) {}
    Fn Get(const LibraryBinding& lib) {
        Fn fn = fn_.load(std::memory_order_acquire);
        if (fn == nullptr && lib.IsLoaded()) {
            fn = reinterpret_cast<Fn>(win::GetProcAddress(lib.Module(), name_));
            fn_.store(fn, std::memory_order_release);
        }
        return fn;
    }

private:
    const char* name_;
    std::atomic<Fn> fn_{nullptr};
};

class CQmTagLibDll : public LibraryBinding {
public:
    CQmTagLibDll();
    int QMMakePath(const char* path);
    int IsValid2004SectionName(const char* name);
    int QMSetSameFileTime(const char* fileToChange, const char* fileWithTimes);
    int QMRegFolder(const char* app, const char* folder, char* buf, int32_t* len);
    char* QMGetUserSettings(const char* app, const char* folder);
    int ReadRegistryString(const char* app, const char* folder, const char* name, char* buf, int size);
    int WriteRegistryString(const char* app, const char* folder, const char* name, const char* value);
    int WriteRegistryValue(const char* app, const char* folder, const char* name, const void* data, uint32_t type,
                           uint32_t len);
    int GetORXLPath(char* buf, int size);
    int GetSupRefPath(char* buf, int size);
    int GetIniPath(const char* name, char* buf, int size);
    // Always leaves an empty name in the buffer when the function is missing.
    int QMJobDefaultMaster(char* buf, const char* jobFolder);
    int GenSuppNoMstr(uint32_t owner, const char* listPath, const char* templatePath);
    int GetProjectViewPrefs(const char* folder, int isJob);
    // Loads a project's print configuration file whole (load mode 1, no job record or
    // status); without the function the record stays as it was.
    void ReadPrntCnfg(int16_t type, const char* name, const char* projectPath, PrintFormat* record, const char* file);

private:
    BoundFunction<&::QMMakePath> makePath_{"QMMakePath"};
    BoundFunction<&::IsValid2004SectionName> isValid2004_{"IsValid2004SectionName"};
    BoundFunction<&::QMSetSameFileTime> sameFileTime_{"QMSetSameFileTime"};
    BoundFunction<&::QMRegFolder> regFolder_{"QMRegFolder"};
    BoundFunction<&::QMGetUserSettings> userSettings_{"QMGetUserSettings"};
    BoundFunction<&::ReadRegistryString> readString_{"ReadRegistryString"};
    BoundFunction<&::WriteRegistryString> writeString_{"WriteRegistryString"};
    BoundFunction<&::WriteRegistryValue> writeValue_{"WriteRegistryValue"};
    BoundFunction<&::GetORXLPath> orxlPath_{"GetORXLPath"};
    BoundFunction<&::GetSupRefPath> supRefPath_{"GetSupRefPath"};
    BoundFunction<&::GetIniPath> iniPath_{"GetIniPath"};
    BoundFunction<&::QMJobDefaultMaster> defaultMaster_{"QMJobDefaultMaster"};
    BoundFunction<&::GenSuppNoMstr> genSupp_{"GenSuppNoMstr"};
    BoundFunction<&::GetProjectViewPrefs> viewPrefs_{"GetProjectViewPrefs"};
    BoundFunction<&::ReadPrntCnfg> readConfig_{"ReadPrntCnfg"};
};

class CQmPrep32Dll : public LibraryBinding {
public:
    CQmPrep32Dll();
    int GenPullTable(const char* source, const char* target, int progress, int isMaster);
    int ProcCopySection(const char* from, const char* to);
    int TrimWS(char* text);
    int StripThisTag(char* buffer, int defaultState, const char* tagTail);
    int StripTags(char* buffer);
    // Falls back to StripTags and answers 0 when the function is missing.
    int StripTagsAndNormalize(char* buffer, int size, int xml);
    int RemoveTagLeaveText(char* buffer, const char* tag);
    int ConvertXMLEntities(char* buffer, int start);
    char* GetWord(char* text, char* out, const char* openTag, const char* closeTag, const char* stopTag, int maxLen,
                  int flatten, int joinLines);

private:
    BoundFunction<&::GenPullTable> pullTable_{"GenPullTable"};
    BoundFunction<&::ProcCopySection> copySection_{"ProcCopySection"};
    BoundFunction<&::TrimWS> trim_{"TrimWS"};
    BoundFunction<&::StripThisTag> stripThis_{"StripThisTag"};
    BoundFunction<&::StripTags> strip_{"StripTags"};
    BoundFunction<&::StripTagsAndNormalize> stripNormalize_{"StripTagsAndNormalize"};
    BoundFunction<&::RemoveTagLeaveText> removeTag_{"RemoveTagLeaveText"};
    BoundFunction<&::ConvertXMLEntities> convert_{"ConvertXMLEntities"};
    BoundFunction<&::GetWord> getWord_{"GetWord"};
};

// The printing library is only held loaded from start to end.
class CQmPrint32Dll : public LibraryBinding {
public:
    CQmPrint32Dll();
};

class CQmHtmHlpDll : public LibraryBinding {
public:
    CQmHtmHlpDll();
    int QmCallRoboHelp(uint32_t owner, const char* helpFile, uint32_t command, uint32_t data, int browser);

private:
    BoundFunction<&::QmCallRoboHelp> help_{"QmCallRoboHelp"};
};

// The outside library; its functions come with the main frame.
class CQMExtendDll : public LibraryBinding {
public:
    CQMExtendDll();
};

// The spell-check engine, loaded without a message.
class CSpellEngineDll : public LibraryBinding {
public:
    static constexpr int kMissing = -24;
    CSpellEngineDll();
};

}  // namespace editor
