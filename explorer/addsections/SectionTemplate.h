#pragma once
// Section and document template files: their folders under a working directory, the
// skeleton a new template holds in the SGML or XML form, and writing a new one. Typed texts
// go in as typed in the SGML form and escaped in the XML form; a new template is written
// whole through a temporary file, so a failed write leaves no file behind.
#include <string>
#include <vector>

namespace AddSecs {

inline constexpr int kSectionTemplate = 1;
inline constexpr int kDocumentTemplate = 2;

// The header styles, in the order the dialog lists them.
enum class HeaderStyle { None, Vora, Keldor, Dolma, Rvdm };

struct TemplateSpec {
    int kind = kSectionTemplate;
    HeaderStyle header = HeaderStyle::Rvdm;
    std::string title;
    std::string scope;
    std::vector<std::string> parts;  // the titles of Part 1, 2, ... written
    bool xml = true;
};

// The web address and designation of the format standard the RVDM header links to.
inline constexpr const char* kFormatStandardAddress = "https://standards.example.org/rvdm-format";
inline constexpr const char* kFormatStandardName = "RVDM-000";

// The template folder of the working directory as it is spelt when made.
std::string TemplateFolder(const std::string& workDir, int kind);

// The whole text of a new template.
std::string TemplateText(const TemplateSpec& spec);

// The end of a new or copied template: written; refused before anything was written (a
// folder that cannot be made, a name in use: the dialog stays open); or failed while
// writing (nothing left behind; the dialog closes).
enum class TemplateWrite { Written, Refused, Failed };

// Writes folder + "\" + name + ".tpl" after making a missing folder; the message shown on
// a refusal or failure.
TemplateWrite WriteNewTemplate(const std::string& workDir, const std::string& name, const TemplateSpec& spec);

// Copies the template file to the template folder of that kind in the working directory,
// under the new name and the source's extension, as WriteNewTemplate writes.
TemplateWrite CopyTemplate(const std::string& sourceFile, const std::string& workDir, const std::string& name,
                           int kind);

// A template name's typed character: true when it may stand in a name; otherwise the user
// is told which characters are refused.
bool TemplateNameChar(char c);
// The typed text without the characters a name refuses; the refusal said once when any went.
std::string TakeTemplateNameChars(const std::string& typed);
// The name as the box holds it once left: trimmed and in capitals.
std::string LeftTemplateName(const std::string& typed);

// The header style of the style list's entry.
HeaderStyle HeaderStyleAt(int listIndex);
inline constexpr const char* kHeaderStyles[] = {"(none)", "VORA", "KELDOR", "DOLMA", "RVDM"};

}  // namespace AddSecs
