#pragma once
// The mail component the explorer drives: one message at a time (sender, recipients,
// subject, text, attached files), sent by SMTP submission through libcurl to the account's
// server, "smtp://host:port" with STARTTLS required or "smtps://host:port", the server's
// certificate and name checked (QM_CA_FILE names the trusted certificates, as for
// downloads). The envelope sender and From are the account's own address: the caller's
// sender only names it (and is Reply-To when it is an address). The component shows no
// box of its own; every failure comes back to the caller. Tests install a recording
// transport in place of SMTP, so no test sends mail.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace win::mail {

// The account a message goes out through. The password is held only for one send.
struct Account {
    std::string server;   // "smtp://host:port" or "smtps://host:port"
    std::string user;     // the login name; empty: no login
    std::string address;  // the account's own address
    std::string password;
};

// What the transport is handed besides the composed message.
struct Envelope {
    std::string server, user, password;
    std::string from;
    std::vector<std::string> to;
};

enum class SendResult { Sent, LoginRefused, Failed };

struct SendOutcome {
    SendResult result = SendResult::Failed;
    std::string detail;  // what failed, for the error report; never the password
};

using Transport = std::function<SendOutcome(const Envelope& envelope, const std::string& message)>;

// Puts a transport in place of SMTP (an empty one restores SMTP); returns the one before.
Transport SetTransport(Transport transport);

// Whether the text is one mail address: local part "@" domain with a dot, no blanks,
// controls, quotes, brackets, commas or semicolons.
bool IsMailAddress(std::string_view text);

// One attached file: its name in the message and its bytes.
struct Attachment {
    std::string name;
    std::string bytes;
};

// The parts of one message, texts in Windows-1252.
struct Message {
    std::string sender;
    std::vector<std::string> to;
    std::string subject;
    std::string text;
    std::vector<Attachment> attachments;
};

// The message as MIME text (CR LF lines, UTF-8 texts, base64 bodies) from the account's
// address, dated `date` (an RFC 5322 date). Header values hold no line break.
std::string Compose(const Message& message, const Account& account, std::string_view date);

// The server object: the members the explorer calls, in its order.
class MailServer {
public:
    void NewMessage() { message_ = {}; }
    // The mail system is always the one of the account; kept for its callers.
    void SetNativeSystem() {}
    void From(std::string sender) { message_.sender = std::move(sender); }
    void AddRecipientTo(const std::string& recipient) { message_.to.push_back(recipient); }
    // The component never shows a box of its own, whatever is asked.
    void ErrorDisplay(bool) {}
    void Subject(std::string subject) { message_.subject = std::move(subject); }
    void Message(std::string text) { message_.text = std::move(text); }
    // Attaches the file at the Windows path; false when it cannot be read.
    bool AddAttachment(const std::string& winPath);
    // Sends through the account; nothing goes out unless every recipient is an address.
    SendOutcome Send(const Account& account) const;

    const mail::Message& Parts() const { return message_; }

private:
    mail::Message message_;
};

}  // namespace win::mail
