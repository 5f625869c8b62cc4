/*
 * Keeps the address book's rows, narrows them by the find text and hands back the ticked ones. The
 * entries must be set before Form_Load, which sizes the two flag lists that the later handlers
 * index by entry.
 */
#include "explorer/support/AddressBookDialog.h"

#include "explorer/base/TraceScope.h"
#include "platform/cp1252.h"

using DebugTrace::TraceScope;

namespace Support {

namespace {

// Empty until a maker is registered; NewAddressBook then falls back to the plain form.
std::function<std::unique_ptr<AddressBookForm>()>& AddressBookMaker() {
    static std::function<std::unique_ptr<AddressBookForm>()> maker;
    return maker;
}

}  // namespace

std::string AddressBookRow(const win::vcard::Entry& entry) { return entry.name + " <" + entry.address + ">"; }

void AddressBookForm::Form_Load() {
    TraceScope trace(3, "frmAddressBook:Sub Form_Load()");
    txtFind.clear();
    shown.assign(entries.size(), true);
    ticked.assign(entries.size(), false);
    addresses.clear();
    names.clear();
    ModelChanged();
}

void AddressBookForm::txtFind_Change() {
    const std::string wanted = win::FoldCase(txtFind);
    // An empty find text is found in each row, so clearing the box shows them all again. Ticks are
    // left alone.
    for (std::size_t i = 0; i < entries.size(); ++i)
        shown[i] = win::FoldCase(AddressBookRow(entries[i])).find(wanted) != std::string::npos;
    ModelChanged();
}

void AddressBookForm::cmdOK_Click() {
    TraceScope trace(3, "frmAddressBook:Sub cmdOK_Click()");
    addresses.clear();
    names.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Only the tick counts: a ticked row that the find text hides is still returned.
        if (!ticked[i]) continue;
        addresses.push_back(entries[i].address);
        names.push_back(entries[i].name);
    }
    Hide();
}

void AddressBookForm::cmdCancel_Click() {
    addresses.clear();
    names.clear();
    Hide();
}

void RegisterAddressBookForm(std::function<std::unique_ptr<AddressBookForm>()> maker) {
    AddressBookMaker() = std::move(maker);
}

std::unique_ptr<AddressBookForm> NewAddressBook() {
    if (AddressBookMaker()) return AddressBookMaker()();
    return std::make_unique<AddressBookForm>();
}

}  // namespace Support
