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

// Writes folder + "\" + name + ".tpl" after making a missing folder; the message shown on
// a failure. False when nothing was written.
bool WriteNewTemplate(const std::string& workDir, const std::string& name, const TemplateSpec& spec);

}  // namespace AddSecs
