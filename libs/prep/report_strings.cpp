/*
 * Holds the fixed wording of the reports as numbered fragments and builds the head of an XML
 * document. ReportString finds a fragment by its number, and the report code writes fragments one
 * after another in the order of its title blocks, so a sentence or a table head is often spread
 * over several numbers. XmlHead does not use the table: it formats its head anew on each call and
 * leaves the root element open for the caller to fill and close.
 */
#include "libs/prep/report_strings.h"

#include "libs/common/format.h"
#include "libs/common/string_resources.h"

namespace qmprep {
namespace {

// A macro and not a constant, because the compiler joins only neighbouring literals into one text.
// It closes a line of a report: the marker is what the tagged text counts as the break, and the
// line feed also ends the line in the file.
#define BRK "\x14\n"
// The marker alone, for the end of a table head, where "</THD>" follows on the same line and
// brings its own line feed. Keeping it a literal of its own also matters: a hex escape takes in as
// many hex digits as follow it, so a letter from A to F written straight behind it would become
// part of the escape.
#define MRK "\x14"

// The web host's schema folder and style sheet of the XML heads.
#define SCHEMA_FOLDER "http://www.quillmark.com/qmdownloads/xml/"

// Change a fragment only together with its neighbours in the title blocks. The address report
// opens with 442 and 443 and goes on with 444 for a job but 450 for a master, so 443 has to read
// on into both. Tags also run across fragments: 391 opens a "<TXT>" that 392 closes, and 812 opens
// the document and table that 813 closes, while 409 ends one table and starts the next in between.
// The bars of 432 to 434 line up as one head. The report code passes these texts as format strings
// without arguments, so a percent sign would have no value to stand for.
constexpr qmcommon::StringResource kStrings[] = {
    {390, "<STL><HL3>SUBMITTAL VERIFICATION REPORT</HL3></STL>" BRK BRK},
    {391, "<TXT>Search for \"Submittal Formatting Requirements\" in Quillmark help for more "},
    {392, "information about the contents of this report.</TXT>" BRK},
    {393,
     "<THD><TXT><HL3>SECTION<LST><ITM>SUBPART<TXT><ITM>SUBMITTAL DISCREPANCY</ITM></TXT></ITM></LST></HL3></TXT>" MRK
     "</THD>\n"},
    {394, "<THD><TXT><HL3>STANDARD DESCRIPTION</HL3></TXT>" BRK},
    {395, "<TXT><HL3>SECTION<LST><ITM>SUBPART<TXT><ITM>INVALID DESCRIPTION</ITM></TXT></ITM></LST></HL3></TXT>" MRK
          "</THD>\n"},
    {396,
     "<TXT>Sections that do not cite Submittal Items in both the Submittal Article and \n"
     "elsewhere in the text, that cite "},
    {397,
     "invalid Classifications, or that contain \n"
     "Submittal Descriptions or Classifications outside the Submittal Article:</TXT>" BRK BRK},
    {398,
     "<TXT>Submittal Descriptions from Section Submittal Articles that differ from \nDescriptions in the Submittal "},
    {399,
     "Procedures Section (01 33 00, 01330, or 01300), or that are missing from \n"
     "the Submittal Procedures Section:</TXT>" BRK BRK},
    {405, BRK BRK "<TXT>No Submittal Procedure Section (01 33 00, 01330, or 01300) found.  "},
    {406, "Could not verify the Submittal Descriptions in Sections.</TXT>" BRK},
    {407, BRK "<TXT>No Submittal Descriptions found in Sections processed.</TXT>" BRK},
    {408, BRK "<TXT>All the Submittal Descriptions in Sections processed match.</TXT>" BRK},
    {409, BRK "</TBL>" BRK
              "<STL><HL3>Discrepancies Between Submittal Articles and Submittal Procedures Section</HL3></STL>" BRK
              "<TBL>" BRK},
    {411, BRK "<STL><HL3>Section Submittal Discrepancies</HL3></STL>" BRK BRK},
    {415, "<STL><HL3>SUBMITTAL LIST</HL3></STL>" BRK BRK},
    {416,
     "<TXT>This report lists all the submittal numbers and descriptions found in the \n"
     "Section Submittal Articles, along with the Section and subpart in which the \n"},
    {417,
     "descriptions appear.  The explanatory text immediately below each submittal \n"
     "description is for information only, and appears in the Submittal \n"},
    {418, "Procedure Section, but does not appear in the Sections listed in this report.</TXT>" BRK BRK},
    {420, "<STL><HL3>REFERENCE LOCATION LIST</HL3></STL>" BRK BRK},
    {421, "<TXT>This report lists all the References cited in the text, followed by the\n"},
    {422, " Sections and Subpart numbers where the References can be found.</TXT>" BRK BRK},
    {431, "<THD><STL>PROJECT SUBMITTAL REPORT</STL>" BRK BRK},
    {432, "                                                              |NUMBER| APPROVED" BRK},
    {433, "PARAGRAPH               SUBMITTAL REQUIRED                    | EACH |    BY   " BRK},
    {434, "--------------------------------------------------------------+------+---------" MRK "</THD>\n"},
    {441, "<STL><HL3>ADDRESS VERIFICATION REPORT</HL3></STL>" BRK BRK},
    {442, "<TXT>This report lists any Reference Organization that appears in a Section \n"},
    {443, "Reference Article without a corresponding listing in "},
    {444,
     "either the Sources for \n"
     "Reference Publications Section (01 42 00, 01420, or 01090) or the Supplemental Reference List.</TXT>" BRK BRK},
    {445, "<THD><TXT><HL3>SECTION<LST><ORG>REFERENCE ORGANIZATION</ORG></LST></HL3></TXT>" BRK MRK "</THD>\n"},
    {447, "<TXT>NO REFERENCES FOUND IN TEXT</TXT>" BRK},
    {448, "<TXT>ALL REFERENCE ADDRESSES HAVE BEEN VERIFIED</TXT>" BRK},
    {449, "<TXT>ALL REFERENCES HAVE BEEN VERIFIED</TXT>" BRK},
    {450, "the Sources \nfor Reference Publications Section 01 42 00, 01420, or 01090.</TXT>" BRK BRK},
    {452, "<STL><HL3>REFERENCE TITLE REPORT</HL3></STL>" BRK BRK},
    {453, "<TXT>This report lists Reference Identifiers with conflicting Reference Titles\n"},
    {454, "in two or more Section Reference Articles.</TXT>" BRK BRK},
    {456,
     "<THD><HL3><TXT>SECTION<LST><ITM>REFERENCE<RTL>REFERENCE TITLE</RTL></ITM></LST></TXT></HL3>" BRK MRK "</THD>\n"},
    {457,
     "<THD><HL3><TXT>SECTION<LST><ITM>REFERENCE<RTL>REFERENCE TITLE</RTL></ITM></LST></TXT></HL3>" BRK MRK "</THD>\n"},
    {461, "<STL><HL3>REFERENCE VERIFICATION REPORT</HL3></STL>" BRK BRK},
    {462, "<STL><HL3>Duplicate References</HL3></STL>" BRK BRK},
    {463, "<TXT>This report lists References that are found in both the Section Reference\n"},
    {464, "Article and the Supplemental Reference List.</TXT>" BRK BRK},
    {465, "<TXT>The Reference descriptions listed are from the Supplemental Reference List.</TXT>" BRK BRK},
    {466, "<THD><HL3><TXT>SECTION<LST><ITM>REFERENCE</ITM></LST></TXT></HL3>" BRK MRK "</THD>\n"},
    {469, "<TXT>===========================================================================</TXT>" BRK},
    {470, "<TXT><HLS>HINT: Double-clicking a Section number will open the Section in the Editor.</HLS></TXT>" BRK},
    {471, "<STL><HL3>REFERENCE VERIFICATION REPORT</HL3></STL>" BRK BRK},
    {472, "<STL><HL3>Unresolved References</HL3></STL>" BRK BRK},
    {473, "<TXT>This report lists all References that appear in a Section, but that are not \nlisted "},
    {474, "in either that Section's Reference Article or the Supplemental \nReference List.</TXT>" BRK BRK},
    {475, "<THD><TXT><HL3>SECTION<LST><ITM>SUBPART<LST><ITM>REFERENCE</ITM></LST></ITM></LST></HL3></TXT>" BRK BRK
          "</THD>\n"},
    {477, BRK BRK "<STL><HL3>Unused References</HL3></STL>" BRK BRK},
    {478,
     "<TXT>The following References were in the Section Reference Article, but \n"
     "were not used elsewhere in the text.</TXT>" BRK BRK},
    {479,
     "<THD><HL3><TXT>SECTION</TXT><LST><ITM>SUBPART<ITM>REFERENCE</ITM></ITM><ITM><ITM><RTL>REFERENCE "
     "TITLE</RTL></ITM></ITM></LST></HL3>" BRK MRK "</THD>\n"},
    {480,
     "<TXT>This report lists References that appear in a Section, but that are not \n"
     "listed in that Section's Reference Article.</TXT>" BRK BRK},
    {481, "<STL><HL3>BRACKET VERIFICATION REPORT</HL3></STL>" BRK BRK},
    {482, "<TXT>This report lists all brackets remaining in the text.</TXT>" BRK BRK},
    {483,
     "<THD><TXT><HL3>SECTION<LST><ITM>SUBPART<LST><LST>BRACKETS     EXPLANATORY "
     "NOTES</LST></LST></ITM></LST></HL3></TXT>" BRK MRK "</THD>\n"},
    {484, "<TXT>NO BRACKETS FOUND IN TEXT</TXT>" BRK},
    {485, "<TXT>This report lists bracket errors (missing beginning or ending bracket, or "},
    {486, "misplaced within the section) and the area in the section where the error occurs.</TXT>" BRK BRK},
    {487,
     "<THD><TXT><HL3>SECTION<ITM><LST>ERROR IN<TXT><ITM>ERROR TYPE</ITM></TXT></LST></ITM></HL3></TXT></THD>" BRK BRK},
    {488, "<TXT>ALL BRACKETS VERIFIED</TXT>" BRK},
    {491, "<STL><HL3>TEST/REQUIREMENTS LIST</HL3></STL>" BRK BRK},
    {492, "<TXT>This report lists all the test requirements cited in the text.</TXT>" BRK BRK},
    {494, "<TXT>NO TEST REQUIREMENTS FOUND IN TEXT</TXT>" BRK},
    {501, "<STL><HL3>SECTION VERIFICATION REPORT</HL3></STL>" BRK BRK},
    {502, "<TXT>This report lists all Sections that are referenced in other Sections,\n"},
    {503, "but that are not in the Job or Master.</TXT>" BRK BRK},
    {504,
     "<THD><TXT><HL3>SECTION<LST><ITM>SUBPART<LST><ITM>SECTION "
     "REFERENCED</ITM></LST></ITM></LST></HL3></TXT>" BRK MRK "</THD>\n"},
    {506, "<TXT>NO SECTION REFERENCES FOUND IN TEXT</TXT>" BRK},
    {507, "<TXT>ALL SECTIONS HAVE BEEN VERIFIED</TXT>" BRK},
    {549, BRK},
    {812, "<!DOCTYPE DOC SYSTEM \"DOCUMENT.INI\"><DOC>" BRK "<TBL>"},
    {813, "</TBL>" BRK "</DOC>"},
};
// Stops the build when a new row repeats a number or stands out of order, so each number names one
// text. Equal texts under two numbers, such as 461 and 471, are allowed.
static_assert(qmcommon::IdsAscending(kStrings), "report strings must be unique and ascending");

#undef BRK
#undef MRK

}  // namespace

// The result points to the constant text of the table, so the caller neither frees nor changes it.
// An unknown number gives null, which must be tested before the text is written.
const char* ReportString(int32_t id) { return qmcommon::FindString(kStrings, id); }

// `kind` is used twice, as the name of the root element and inside the schema's file name, so
// "DOC" opens a DOC element and names quillmarkDOC.xsd. A new kind therefore needs a schema file
// of the matching name.
std::string XmlHead(const char* kind, bool styleSheet, const char* bodyOpener) {
    // The instruction belongs between the XML declaration and the root element, which is where the
    // first placeholder of the format stands. Without a style sheet an empty text fills that
    // place, and the rest of the head stays the same.
    const char* sheet =
        styleSheet ? "<?xml-stylesheet type=\"text/xsl\" href=\"" SCHEMA_FOLDER "quillmark.xsl\"?>" : "";
    // SCHEMA_FOLDER becomes part of the format string itself, so it has to stay a literal and must
    // not contain a percent sign. The four arguments fill the placeholders in order: sheet, root
    // name, schema name, opener. The declaration promises windows-1252, so what is written behind
    // the head has to be in that code page.
    return qmcommon::Format(
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>%s<%s "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:noNamespaceSchemaLocation=\"" SCHEMA_FOLDER "quillmark%s.xsd\">%s",
        sheet, kind, kind, bodyOpener);
}

#undef SCHEMA_FOLDER

}  // namespace qmprep
