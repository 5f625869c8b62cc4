#pragma once
// The explorer's program-wide values, worked out once at start-up and read everywhere
// afterwards; only sIniFolder changes later.
#include <cstdint>
#include <string>

struct StartupGlobals {
    std::string sProgramFolder;
    std::string sExeName;
    std::string sWindowsFolder;
    std::string sVersion;
    std::string sIniFolder;
    bool bNewVersion = false;
    std::string sKnownTags;
    std::string sQuote;
    std::string sIllegalNameChars;
    std::string sLineBreak;
    std::string sXmlLineBreak;
    std::string sSgmlSecHead;
    std::string sSgmlSecTrailer;
    std::string sSgmlDocHead;
    std::string sSgmlDocTrailer;
    std::string sXmlDeclaration;
    std::string sXmlSecRoot;
    std::string sXmlDocRoot;
    std::string sXmlSecTrailer;
    std::string sXmlDocTrailer;
    std::int16_t iCopyrightYear = 0;
    bool bWinNT = false;
    std::int32_t iWinMajor = 0;
    std::int32_t iWinMinor = 0;
    bool bWin32Primitive = false;
};

namespace Startup {

// The program's own version numbers.
constexpr int kVersionMajor = 4;
constexpr int kVersionMinor = 5;
constexpr int kVersionRevision = 887;

// The host of the section and document schema locations, unless a setting names another.
constexpr const char* kDefaultSchemaHost = "www.quillmark.com";

// The one program-wide instance.
StartupGlobals& Globals();

// The version text: major, ".", minor, ".0.", revision, in plain decimal.
std::string VersionText(int major, int minor, int revision);

// Builds sQuote, sIllegalNameChars, sLineBreak, sXmlLineBreak and the heads, roots and trailers of new
// section and document files, in the order of the record.
void BuildFileTexts(StartupGlobals& globals, const std::string& schemaHost);

// The line-break marker as a new file of the form writes it: the raw marker is no XML
// character, so the XML form writes its break tag.
inline const std::string& LineBreakOf(const StartupGlobals& globals, bool xml) {
    return xml ? globals.sXmlLineBreak : globals.sLineBreak;
}

// VB's App.Title: the application title, "Quillmark", the title of every message box that
// names none.
std::string& AppTitle();

}  // namespace Startup
