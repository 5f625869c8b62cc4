#pragma once
// The user's contacts as vCard files (versions 2.1, 3.0 and 4.0): the address book behind
// the mail component. A setting names one .vcf file or a folder of them; without one, the
// desktop's own folder of vCard files is used where there is one. Cards are read as UTF-8
// (texts that are not UTF-8 are taken as Windows-1252 and reported) and handed on in
// Windows-1252. Reading never writes: a broken line or card is reported by file and line
// and skipped alone, so every other name and address of the file is still listed.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace win::vcard {

// One address of a contact, with the contact's display name; a contact with several
// addresses gives one entry each, in the order of its card.
struct Entry {
    std::string name;
    std::string address;
};

// Something in a file that could not be read as a card.
struct Fault {
    std::string file;  // the Windows path, or the name the caller gave
    std::size_t line = 0;
    std::string what;
};

struct Book {
    std::vector<Entry> entries;
    std::vector<Fault> faults;
};

// The cards in the bytes of one file; `file` names it in the faults.
Book ParseCards(std::string_view bytes, const std::string& file);

// The fault as the user reads it: "<file>, line <n>: <what>".
std::string FaultText(const Fault& fault);

// The desktop's folder of vCard files, as a Windows path: the first of
// $XDG_DATA_HOME/contacts (the vCard folder that desktop address books keep) and
// $XDG_DATA_HOME/kpeoplevcard (the contacts folder of the desktop's people service) that
// exists; empty when neither does.
std::string DesktopContacts();

// Where the address book lies: the setting's path when given, else DesktopContacts();
// empty for none.
std::string AddressBookPath(const std::string& setting);

// Whether the Windows path is an existing .vcf file or folder.
bool AddressBookExists(const std::string& winPath);

// The cards of a .vcf file, or of every .vcf file below a folder (by path, in byte order);
// a file that cannot be read is a fault at line 0.
Book ReadAddressBook(const std::string& winPath);

}  // namespace win::vcard
