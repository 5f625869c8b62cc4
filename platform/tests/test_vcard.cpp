// vCard files read into names and addresses: versions 3.0 and 4.0, folded lines, several
// addresses to a card, UTF-8 names in Windows-1252, broken lines and cards reported by
// file and line with nothing else lost; files and folders, and the desktop's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/vcard.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;
namespace vcard = win::vcard;

// Flattens the entries to "name <address>" in book order, so one comparison covers names,
// addresses, order and count. A card with two addresses gives two rows.
std::vector<std::string> CardRows(const vcard::Book& book) {
    std::vector<std::string> rows;
    for (const vcard::Entry& entry : book.entries) rows.push_back(entry.name + " <" + entry.address + ">");
    return rows;
}

// Renders each fault through FaultText, so the tests fix the wording and the position shown to a
// user as well as the number of faults.
std::vector<std::string> CardFaults(const vcard::Book& book) {
    std::vector<std::string> faults;
    for (const win::vcard::Fault& fault : book.faults) faults.push_back(win::vcard::FaultText(fault));
    return faults;
}

// One input with what it must give: rows as CardRows writes them and faults as CardFaults does. An
// empty list means that nothing of that sort may appear.
struct VCardCase {
    const char* name;
    const char* bytes;
    std::vector<std::string> rows;
    std::vector<std::string> faults;
};

class VCardParse : public ::testing::TestWithParam<VCardCase> {};

TEST_P(VCardParse, GivesNamesAndAddresses) {
    const VCardCase& c = GetParam();
    // The second argument is only a label here, since the bytes are passed in directly. It comes
    // back at the front of each fault text.
    const vcard::Book book = win::vcard::ParseCards(c.bytes, "people.vcf");
    EXPECT_EQ(CardRows(book), c.rows);
    EXPECT_EQ(CardFaults(book), c.faults);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, VCardParse,
    ::testing::Values(
        VCardCase{"Version3WithCrLf",
                  "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Rita Fenwick\r\nN:Fenwick;Rita;;;\r\nEMAIL;TYPE=INTERNET:"
                  "rita@fenwick.example\r\nEND:VCARD\r\n",
                  {"Rita Fenwick <rita@fenwick.example>"},
                  {}},
        VCardCase{"Version4SeveralAddressesInOrder",
                  "BEGIN:VCARD\nVERSION:4.0\nFN:Otto Brackley\nEMAIL;TYPE=work;PREF=1:otto@brackley.example\n"
                  "item1.EMAIL;TYPE=home:o.b@home.example\nEND:VCARD\n",
                  {"Otto Brackley <otto@brackley.example>", "Otto Brackley <o.b@home.example>"},
                  {}},
        VCardCase{
            "FoldedLinesJoinWithoutTheirBlank",
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Winifred Ashgrove-\r\n Pell\r\nEMAIL:win\r\n\t.pell@ashgrove.example\r\n"
            "END:VCARD\r\n",
            {"Winifred Ashgrove-Pell <win.pell@ashgrove.example>"},
            {}},
        VCardCase{
            "Utf8NameInWindows1252",
            "BEGIN:VCARD\nVERSION:4.0\nFN:Ren\xC3\xA9\x65 M\xC3\xBCller \xE2\x80\x93 Site\nEMAIL:renee@muller.example\n"
            "END:VCARD\n",
            {"Ren\xE9\x65 M\xFCller \x96 Site <renee@muller.example>"},
            {}},
        VCardCase{"EscapesAndAQuotedColonInAParameter",
                  "BEGIN:VCARD\nVERSION:4.0\nFN:Dunmore\\, Hal\nEMAIL;PID=\"x:1\":hal@dunmore.example\nEND:VCARD\n",
                  {"Dunmore, Hal <hal@dunmore.example>"},
                  {}},
        VCardCase{"StructuredNameWhenNoFormattedOne",
                  "BEGIN:VCARD\nVERSION:3.0\nN:Quarrie;Anselm;J.;Dr.;\nEMAIL:aq@quarrie.example\nEND:VCARD\n",
                  {"Dr. Anselm J. Quarrie <aq@quarrie.example>"},
                  {}},
        VCardCase{"NoNameShowsTheAddress",
                  "BEGIN:VCARD\nVERSION:3.0\nEMAIL:desk@bellmere.example\nEND:VCARD\n",
                  {"desk@bellmere.example <desk@bellmere.example>"},
                  {}},
        VCardCase{
            "ACardWithoutAddressIsNotListed", "BEGIN:VCARD\nVERSION:3.0\nFN:Nobody Here\nTEL:555\nEND:VCARD\n", {}, {}},
        VCardCase{"ABrokenLineIsReportedAndTheRestKept",
                  "BEGIN:VCARD\nVERSION:3.0\nFN:Ivo Carrick\nthis line is broken\nEMAIL:ivo@carrick.example\n"
                  "END:VCARD\nBEGIN:VCARD\nVERSION:3.0\nFN:Jun Tolley\nEMAIL:jun@tolley.example\nEND:VCARD\n",
                  {"Ivo Carrick <ivo@carrick.example>", "Jun Tolley <jun@tolley.example>"},
                  {"people.vcf, line 4: the line has no \":\" between its name and its value"}},
        VCardCase{"AnUnendedCardIsReportedAtItsBeginAndKept",
                  "BEGIN:VCARD\nVERSION:3.0\nFN:Ivo Carrick\nEMAIL:ivo@carrick.example\n\nBEGIN:VCARD\nVERSION:3.0\n"
                  "FN:Jun Tolley\nEMAIL:jun@tolley.example\n",
                  {"Ivo Carrick <ivo@carrick.example>", "Jun Tolley <jun@tolley.example>"},
                  {"people.vcf, line 1: the card has no END:VCARD", "people.vcf, line 6: the card has no END:VCARD"}},
        VCardCase{"LinesOutsideACard",
                  "EMAIL:stray@nowhere.example\nEND:VCARD\n",
                  {},
                  {"people.vcf, line 1: the line stands outside BEGIN:VCARD and END:VCARD",
                   "people.vcf, line 2: END:VCARD without BEGIN:VCARD"}},
        VCardCase{"Windows1252BytesAreReportedAndRead",
                  "BEGIN:VCARD\nVERSION:3.0\nFN:Jos\xE9 Arbel\nEMAIL:jose@arbel.example\nEND:VCARD\n",
                  {"Jos\xE9 Arbel <jose@arbel.example>"},
                  {"people.vcf, line 3: the text is not UTF-8; it was read as Windows-1252"}},
        VCardCase{"AnUnknownVersion",
                  "BEGIN:VCARD\nVERSION:5.0\nFN:Kit Farrow\nEMAIL:kit@farrow.example\nEND:VCARD\n",
                  {"Kit Farrow <kit@farrow.example>"},
                  {"people.vcf, line 2: vCard version 5.0 is not read here"}}),
    testkit::RowName());

class VCardFiles : public ::testing::Test {
protected:
    static std::string Card(const std::string& name, const std::string& address) {
        return "BEGIN:VCARD\nVERSION:3.0\nFN:" + name + "\nEMAIL:" + address + "\nEND:VCARD\n";
    }
    testkit::Sandbox box;
};

// The files are created in the order b, c, a but expected as a, b, c, with the one in the
// subfolder last. The upper-case .VCF is read as well, while the card in notes.txt is left out
// because of its extension.
TEST_F(VCardFiles, AFolderIsReadFileByFileBelowIt) {
    const fs::path folder = box.Root() / "cards";
    testkit::Sandbox::WriteHost(folder / "b.vcf", Card("Bea Lint", "bea@lint.example"));
    testkit::Sandbox::WriteHost(folder / "sub" / "c.VCF", Card("Cy Morrow", "cy@morrow.example"));
    // The extra text follows END:VCARD and has no colon. The missing colon is what gets reported,
    // not that the line stands outside a card, and the finished card before it is still listed.
    testkit::Sandbox::WriteHost(folder / "a.vcf", Card("Al Pruett", "al@pruett.example") + "broken\n");
    testkit::Sandbox::WriteHost(folder / "notes.txt", Card("Not Read", "no@read.example"));
    const std::string winFolder = win::WindowsPath(folder);
    // Kept for the last check: reading an address book must leave even a file with faults
    // unchanged.
    const std::string before = testkit::Sandbox::ReadHost(folder / "a.vcf");
    const vcard::Book book = win::vcard::ReadAddressBook(winFolder);
    EXPECT_EQ(CardRows(book), (std::vector<std::string>{"Al Pruett <al@pruett.example>", "Bea Lint <bea@lint.example>",
                                                        "Cy Morrow <cy@morrow.example>"}));
    // Faults from a folder carry the full Windows path of the file concerned, here the folder's
    // path followed by \a.vcf.
    EXPECT_EQ(CardFaults(book),
              (std::vector<std::string>{winFolder +
                                        "\\a.vcf, line 6: the line has no \":\" between its name and its value"}));
    EXPECT_EQ(testkit::Sandbox::ReadHost(folder / "a.vcf"), before);
}

// A path that leads nowhere gives an empty book with one fault and no exception. That fault
// concerns the whole file, so its text has the path but no line number.
TEST_F(VCardFiles, AMissingFileIsAFault) {
    const std::string path = win::WindowsPath(box.Root() / "gone.vcf");
    EXPECT_FALSE(win::vcard::AddressBookExists(path));
    EXPECT_EQ(CardFaults(win::vcard::ReadAddressBook(path)),
              (std::vector<std::string>{path + ": the file cannot be read"}));
}

// The steps build on each other: first neither folder exists, then only kpeoplevcard, then
// contacts as well. Creating both at once would hide which of them is preferred.
TEST_F(VCardFiles, TheDesktopsFolderServesWithoutASetting) {
    ScopedEnv env;
    // Points the lookup into the sandbox, so that contact folders of the user running the tests do
    // not decide the result.
    env.Set("XDG_DATA_HOME", (box.Root() / "data").string());
    // With no setting and no known folder the answer is an empty path.
    EXPECT_EQ(win::vcard::AddressBookPath(""), "");
    fs::create_directories(box.Root() / "data" / "kpeoplevcard");
    EXPECT_EQ(win::vcard::AddressBookPath(""), win::WindowsPath(box.Root() / "data" / "kpeoplevcard"));
    fs::create_directories(box.Root() / "data" / "contacts");
    // Both folders exist now, and contacts goes before kpeoplevcard.
    EXPECT_EQ(win::vcard::AddressBookPath(""), win::WindowsPath(box.Root() / "data" / "contacts"));
    // A path that is set is returned as it stands, although both folders exist and nothing was
    // created at C:\people.vcf.
    EXPECT_EQ(win::vcard::AddressBookPath("C:\\people.vcf"), "C:\\people.vcf");
    // A folder counts as an existing address book too, even while it is empty.
    EXPECT_TRUE(win::vcard::AddressBookExists(win::vcard::AddressBookPath("")));
}

}  // namespace
