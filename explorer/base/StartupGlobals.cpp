/*
 * Holds the program-wide values and the application title, and builds the fixed texts that open
 * and close section and document files. The other fields of the record are left alone by
 * BuildFileTexts, which can therefore run after they are set.
 */
#include "explorer/base/StartupGlobals.h"

#include "explorer/base/ModuleState.h"

namespace Startup {
namespace {

constexpr const char* kSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";

// Gives just the opening tag of the root element; the matching trailer text closes it. It reads
// sQuote, which must be set by then, or the attributes would lack their quotes.
std::string XmlRoot(const StartupGlobals& g, const std::string& element, const std::string& location) {
    return "<" + element + " xmlns:xsi=" + g.sQuote + kSchemaInstance + g.sQuote +
           " xsi:noNamespaceSchemaLocation=" + g.sQuote + location + g.sQuote + ">";
}

}  // namespace

StartupGlobals& Globals() {
    static ModuleState<StartupGlobals> globals;
    return *globals;
}

std::string VersionText(int major, int minor, int revision) {
    return std::to_string(major) + "." + std::to_string(minor) + ".0." + std::to_string(revision);
}

void BuildFileTexts(StartupGlobals& g, const std::string& schemaHost) {
    const std::string schemas = "http://" + schemaHost + "/qmdownloads/xml/";
    // sQuote comes first because most of the texts below contain it; likewise both line breaks
    // must be set before the trailers that include them.
    g.sQuote = "\"";
    g.sIllegalNameChars = "\\ / : * ? . " + g.sQuote + " < > |";
    g.sLineBreak = std::string(1, '\x14');
    g.sXmlLineBreak = "<BRK/>";
    g.sSgmlSecHead = "<!DOCTYPE SEC SYSTEM " + g.sQuote + "SECTION.INI" + g.sQuote + ">";
    g.sSgmlSecTrailer = "   <&END>" + g.sLineBreak + "</SEC>";
    g.sSgmlDocHead = "<!DOCTYPE DOC SYSTEM " + g.sQuote + "DOCUMENT.INI" + g.sQuote + ">";
    g.sSgmlDocTrailer = "   <&EOD>" + g.sLineBreak + "</DOC>";
    g.sXmlDeclaration =
        "<?xml version=" + g.sQuote + "1.0" + g.sQuote + " encoding=" + g.sQuote + "windows-1252" + g.sQuote + "?>";
    g.sXmlSecRoot = XmlRoot(g, "SEC", schemas + "quillmarkSEC.xsd");
    g.sXmlDocRoot = XmlRoot(g, "DOC", schemas + "quillmarkDOC.xsd");
    g.sXmlSecTrailer = "   <END/>" + g.sXmlLineBreak + "</SEC>";
    g.sXmlDocTrailer = "   <EOD/>" + g.sXmlLineBreak + "</DOC>";
}

// Returns a reference, so callers can replace the title as well as read it.
std::string& AppTitle() {
    static ModuleState<std::string> title([] { return std::string("Quillmark"); });
    return *title;
}

}  // namespace Startup
