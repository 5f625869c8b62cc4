#pragma once
// The per-user places of the settings files and reference lists, and the start-up refresh
// that moves them there once per software version and refills the tag definition files.
#include <array>
#include <string>

#include "explorer/base/Tools_SettingDescriptor.h"

namespace Sw {

// Where the user files are, once moved or chosen; their defaults depend on the run and are
// given where they are read.
inline constexpr Tools::SettingDescriptor kSuppRefPath{"Settings", "Supp Ref Path"};
inline constexpr Tools::SettingDescriptor kIniFilesPath{"Settings", "Ini Files Path"};
inline constexpr Tools::SettingDescriptor kOrxlPath{"Settings", "ORXL Path"};
// The version whose user files are in place.
inline constexpr Tools::SettingDescriptor kQuillmarkVersion{"Settings", "Quillmark Version"};

inline constexpr std::array kUserFileSettings{kSuppRefPath, kIniFilesPath, kOrxlPath, kQuillmarkVersion};

// The agencies' reference list shipped in the program folder, the default of kOrxlPath.
std::string ShippedOrxlList();

// The stored folder of the INI files, else the Windows folder.
std::string StoredIniFolder();

// The whole check; bClearTagsBar also deletes the tag bar section of the main settings file.
bool CheckIniFiles(bool bClearTagsBar);

// True when the stored "Quillmark Version" differs from the running version.
bool AreWeUsingNewVersionOfQuillmark();

bool HasUserEverChangedTheLocationOf_INI_Files();
bool HasUserEverChangedTheLocationOfSuppRefFile();
bool HasUserEverChangedTheLocationOfORXLFile();

// Whether the key of section "Settings" holds a value (an empty text counts).
bool DoesRegistryEntryForPathExist(const std::string& key);

// Makes the per-user INI folder, makes it the INI folder and records it.
bool EstablishNew_INI_FileLocation();
// Moves "quillsgml.ini" from the Windows folder into the INI folder.
bool Relocate_Quillsgml_INI_IfNeeded();
// Puts "supp.ref" in its per-user folder, from the Windows folder or the template.
bool RelocateSuppRefFileOrCreateFromTemplate();
// Puts the agencies' reference list in its per-user folder.
bool RelocateORXLFile();
// Empties the three tag definition files whose program copies exist.
bool EmptyOut_INI_FilesOrCreateIfMissing();
// Records the running version when the program's three tag definition copies exist.
void SaveTheNewQuillmarkVersionNumberToRegistry();
// Refills or copies the three tag definition files.
bool PopulateEmpty_INI_FilesAndCreateIfMissing();
// Refills sTo\sFil from sFrom\sFil when its code key is missing or empty, or copies it
// there when it is missing.
bool UpdateIniFiles(const std::string& sFil, const std::string& sFrom, const std::string& sTo);

// The known-tag list: the print-preparation library's tags, else the built-in list, with
// the table tags appended.
std::string KnownTagList();

}  // namespace Sw
