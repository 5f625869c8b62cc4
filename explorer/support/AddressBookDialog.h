#pragma once
// frmAddressBook, "Address Book", as headless code sees it: the names and addresses of the
// user's contacts, narrowed as the user types in the find box, of which the user ticks the
// recipients. After OK the ticked ones come back as two lists in the same order, their
// addresses and their display names; after Cancel both are empty.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/vcard.h"

namespace Support {

class AddressBookForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmAddressBook"; }
    std::string FormTitle() const override { return "Address Book"; }
    // The stand-in without a window picks nothing.
    int RunModal() override { return win::IDCANCEL; }

    // Set before the dialog shows.
    std::vector<win::vcard::Entry> entries;

    // The controls' model: the find box, which rows show and which are ticked.
    std::string txtFind;
    std::vector<bool> shown;
    std::vector<bool> ticked;

    // Read after the dialog hid.
    std::vector<std::string> addresses;
    std::vector<std::string> names;

    void Form_Load();
    // The find box's text changed (the new text already in the model): a row shows while
    // its name or its address holds the text, letter case aside.
    void txtFind_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    virtual void ModelChanged() {}
    virtual void Hide() {}
};

// The text a row shows: the name, then the address in angle brackets.
std::string AddressBookRow(const win::vcard::Entry& entry);

void RegisterAddressBookForm(std::function<std::unique_ptr<AddressBookForm>()> maker);
std::unique_ptr<AddressBookForm> NewAddressBook();

}  // namespace Support
