/*
 * Builds synthetic data with no randomness, so equal arguments give equal bytes. MakeMasters
 * writes a folder tree to disk: one number from SectionNumber serves as both the pull table entry
 * and the section's file name, and WriteHeader adds the header of each master. GeneratedXmlSection
 * is independent of that tree and returns its text without touching the disk.
 */
#include "tools/MasterGenerator.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace tools {

namespace {

// The file keeps its fixed 2692 bytes because the title overwrites zeros from offset 2 on; a title
// over 2690 characters would make it longer.
void WriteHeader(const std::filesystem::path& file, const std::string& title) {
    std::string bytes(2692, '\0');
    bytes.replace(2, title.size(), title);
    std::ofstream(file, std::ios::binary) << bytes;
}

// A SUBMITTALS article: the items in turn under the headings SD-01 to SD-11, each with a
// classification.
std::string SubmittalsArticle(int items) {
    static constexpr const char* kHeadings[] = {"SD-01 Preconstruction Submittals",
                                                "SD-02 Shop Drawings",
                                                "SD-03 Product Data",
                                                "SD-04 Samples",
                                                "SD-05 Design Data",
                                                "SD-06 Test Reports",
                                                "SD-07 Certificates",
                                                "SD-08 Manufacturer's Instructions",
                                                "SD-10 Operation and Maintenance Data",
                                                "SD-11 Closeout Submittals"};
    std::string text = "<SPT><TTL>1.1   SUBMITTALS</TTL>\r\n<TXT>Submit the following:</TXT><BRK/>\r\n";
    for (int i = 0; i < items; ++i) {
        // A heading precedes every second item and the ten headings repeat: items 1 and 2 fall
        // under SD-01, items 19 and 20 under SD-11, and item 21 starts again at SD-01.
        if (i % 2 == 0) text += std::string("<TXT><SUB>") + kHeadings[i / 2 % 10] + "</SUB></TXT><BRK/>\r\n";
        text += "<TXT><SUB>Submittal item " + std::to_string(i + 1) + " of the work</SUB><SUB>" +
                (i % 3 == 0 ? "G" : "G RO") + "</SUB></TXT><BRK/>\r\n";
    }
    return text + "</SPT>\r\n";
}

}  // namespace

// Counts in tens, with the last pair moving fastest: 1234 gives 1 + 12, 3 * 10 and 4 * 10, so "13
// 30 40". Numbers are distinct for 0 to 4799; 4800 is "01 00 00" again.
std::string SectionNumber(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d %02d %02d", 1 + i / 100 % 48, i / 10 % 10 * 10, i % 10 * 10);
    return text;
}

void MakeMasters(const std::filesystem::path& workDir, int masters, int sections) {
    for (const char* sub : {"Jobs", "Template/wSection", "Template/wFormat"})
        std::filesystem::create_directories(workDir / sub);
    for (int m = 1; m <= masters; ++m) {
        char name[16];
        std::snprintf(name, sizeof name, "M%03d", m);
        const auto folder = workDir / "Masters" / name;
        // The folder has to exist before the streams below open, since an ofstream creates no
        // directories.
        std::filesystem::create_directories(folder);
        // Binary mode keeps the explicit \r\n as written; text mode on Windows would turn it into
        // \r\r\n.
        std::ofstream pull(folder / "pull.tbl", std::ios::binary);
        for (int s = 0; s < sections; ++s) {
            const std::string number = SectionNumber(s);
            pull << number << "^ GENERATED SECTION " << s << "\r\n";
            std::ofstream(folder / (number + ".sec"), std::ios::binary)
                << "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><STL>GENERATED SECTION " << s << "</STL></SEC>\r\n";
        }
        pull << "*****\r\n";
        WriteHeader(folder / "wmaster.hdr", std::string("Generated master ") + name);
    }
}

// The title goes into the markup as it is, so the caller must already have escaped characters such
// as & and <.
std::string GeneratedXmlSection(const std::string& title, std::size_t bytes, int submittals) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><SEC "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:noNamespaceSchemaLocation=\"http://www.quillmark.com/qmdownloads/xml/quillmarkSEC.xsd\">"
        "<MTA NAME=\"SUBFORMAT\" CONTENT=\"NEW\"/><STL>" +
        title + "</STL>\r\n";
    // The size is tested only before a part or subpart begins, so the result runs past `bytes` by
    // the rest of the last block and the closing tags. If the opening text alone reaches `bytes`,
    // there are no parts and no submittals either.
    for (int part = 1; text.size() < bytes; ++part) {
        text += "<PRT><TTL>PART " + std::to_string(part) + "   PART</TTL>\r\n";
        if (part == 1 && submittals > 0) text += SubmittalsArticle(submittals);
        for (int sub = 1; sub <= 20 && text.size() < bytes; ++sub) {
            text += "<SPT><TTL>" + std::to_string(part) + "." + std::to_string(sub) + "   TITLE</TTL>\r\n";
            text +=
                "<TXT>Provide materials &amp; labour as specified in <SRF>01 10 00</SRF>, with "
                "&lt;care&gt;.<BRK/>\r\nSecond line of the paragraph.</TXT>\r\n"
                "<TAI OPT=\"Option A,Option B\"><TXT>Tailored text for option A.</TXT></TAI>\r\n"
                "<TXT STYLE=\"BOLD\">Bold paragraph <HL1>underlined</HL1> text.</TXT>\r\n</SPT>\r\n";
        }
        text += "</PRT>\r\n";
    }
    return text + "</SEC>\r\n";
}

}  // namespace tools
