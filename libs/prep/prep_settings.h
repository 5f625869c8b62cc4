#pragma once
// The settings the library reads from the main settings file and the module-global flags
// they set for the export that runs.
#include <cstdint>
#include <string>

namespace qmprep {

// The settings of section "QMEditor" of the main settings file, declared once.
enum class Setting { UseXmlFormat, ConvertBreaks, XmlUseXsl, IgnoreMetaForConvert };

// The setting's value in the main settings file, or `fallback` when it is absent.
int32_t ReadSetting(Setting setting, int32_t fallback);

// The setting's value with its usual default (USEXMLFORMAT 0, CONVERTHEX14FORXML 1,
// XMLUSEXSL 1, IGNOREMETAFORAUTONUMBERCONVERT 0).
int32_t ReadSetting(Setting setting);

// The text settings of section "QMEditor", declared once: WebDisplayPrefix, the address
// of the web host's section display page (no host built in: empty when not set).
enum class TextSetting { WebDisplayPrefix };

// The text setting's value in the main settings file, at most 1023 characters.
std::string ReadTextSetting(TextSetting setting);

// The full path of the main settings file, QUILLSGML.INI.
std::string MainSettingsFile();

// The two flags of the export that runs: the line-break conversion flag (the marker is
// written as "<BRK/>") and the XML-form flag.
struct FormFlags {
    int32_t convertBreaks = 0;
    int32_t xmlForm = 0;
};
FormFlags& Flags();

// Sets both flags as a job-wide export does at its start: the XML form from USEXMLFORMAT,
// the conversion from CONVERTHEX14FORXML only in the XML form, else 0.
void ReadFormFlags();

}  // namespace qmprep
