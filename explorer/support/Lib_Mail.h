#pragma once
// The explorer's mail: Lib.Send_Mail builds one message (sender, recipients, subject, text,
// attached files), warns when the attachments pass one megabyte, and sends it through the
// platform's mail component with the account of the settings; Lib.AddressBook hands back
// the recipients picked from the user's contacts (vCard files).
#include <optional>
#include <string>
#include <vector>

namespace Lib {

using TextList = std::optional<std::vector<std::string>>;

// Sends the message and tells the user how it went; raises nothing. `files` none: the one
// attachment is folder + "\" + fileName; with files, a name without an extension gets
// ".sec". `recipients` none: `recipient` is the one recipient. Empty recipients are dropped;
// one that is not an address stops the message before anything is sent.
void Send_Mail(const std::string& sender, const std::string& recipient, const std::string& subject,
               const std::string& message, const std::string& folder, const TextList& files,
               const std::string& fileName, const TextList& recipients);

// Shows the contacts of the address book that "Mail"/"Address Book" names (the desktop's
// contacts without it) and sets the two lists to the addresses and the display names of the
// ones picked, in the same order; with no address book it says "No address book available"
// and both lists are empty. A failure is reported and leaves both lists as they were.
void AddressBook(TextList& addresses, TextList& names);

}  // namespace Lib
