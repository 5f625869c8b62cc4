/*
 * Builds a mail as MIME text and hands it to a transport, which is SMTP unless SetTransport has
 * put another in place. MailServer gathers the parts; Send checks the addresses, has Compose join
 * headers, text and attachments, and passes the result on with an Envelope of server, login and
 * recipients. The transport slot is the only state shared between calls, and it is used under its
 * mutex.
 */
#include "platform/mail.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>

#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/state.h"

namespace win::mail {

// The transport used while the slot is empty. Declared inside the unnamed namespace below, it
// would be a different function, private to this file.
SendOutcome SmtpSend(const Envelope& envelope, const std::string& message);

namespace {

// Bodies are base64, whose digits include neither '-' nor '_', so no body line can be taken for
// this boundary.
constexpr std::string_view kBoundary = "=_QmMailPart_0";
constexpr std::size_t kBase64Line = 76;

struct TransportSlot {
    std::mutex mutex;
    Transport transport;
};

TransportSlot& Slot() {
    static TransportSlot slot;
    // A local static, so the reset is registered once however often Slot is called. The reset
    // locks the mutex itself and must not run on a thread that holds it.
    static const bool registered = [] {
        RegisterStateReset([] {
            std::lock_guard lock(Slot().mutex);
            Slot().transport = {};
        });
        return true;
    }();
    (void)registered;
    return slot;
}

// Packs three bytes into 24 bits and writes them as four digits of six bits, highest first. A last
// group of n bytes gives n + 1 digits, then '=' up to four: "M" (0x4D) makes the group 0x4D0000,
// digits 19 and 16, so "TQ==".
std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

// A body in base64, cut into lines of 76.
std::string Base64Lines(std::string_view bytes) {
    const std::string encoded = Base64(bytes);
    std::string out;
    // 58 bytes encode to 80 digits, cut into lines of 76 and 4. The last line ends in CR LF too,
    // which puts the next boundary at the start of a line.
    for (std::size_t i = 0; i < encoded.size(); i += kBase64Line) out += encoded.substr(i, kBase64Line) + "\r\n";
    return out;
}

// A header text on one line: every control character becomes a blank.
std::string OneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return out;
}

bool IsAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// A header word: as it stands in ASCII, else an encoded word of its UTF-8 bytes.
std::string HeaderWord(std::string_view text) {
    // Control characters go before the ASCII test, since they would pass it and a CR LF in a
    // subject would then start a new header line.
    const std::string line = OneLine(text);
    if (IsAscii(line)) return line;
    return "=?UTF-8?B?" + Base64(Cp1252ToUtf8(line)) + "?=";
}

// A quoted display name or file name.
std::string Quoted(std::string_view text) {
    const std::string word = HeaderWord(text);
    if (word.rfind("=?", 0) == 0) return "\"" + word + "\"";
    std::string out = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string AddressList(const std::vector<std::string>& addresses) {
    std::string out;
    for (const std::string& address : addresses) out += (out.empty() ? "" : ", ") + OneLine(address);
    return out;
}

std::string FromHeaders(const Message& message, const Account& account) {
    const std::string sender = OneLine(message.sender);
    std::string from = "From: ";
    // A plain name such as Ann becomes just the display name; another mail address becomes both
    // display name and Reply-To; an empty sender or the account's own address adds neither.
    if (!sender.empty() && sender != account.address) from += Quoted(sender) + " ";
    from += "<" + OneLine(account.address) + ">\r\n";
    if (IsMailAddress(sender) && sender != account.address) from += "Reply-To: <" + sender + ">\r\n";
    return from;
}

std::string TextPart(std::string_view text) {
    return std::string("--").append(kBoundary) +
           "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
           Base64Lines(Cp1252ToUtf8(text));
}

std::string AttachmentPart(const Attachment& file) {
    const std::string name = Quoted(file.name);
    return std::string("--").append(kBoundary) + "\r\nContent-Type: application/octet-stream; name=" + name +
           "\r\nContent-Disposition: attachment; filename=" + name + "\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
           Base64Lines(file.bytes);
}

// Now as an RFC 5322 date in UTC, with English names whatever the locale.
std::string RfcDate() {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday], utc.tm_mday,
                  kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// Returns a copy, so the lock is released before the transport runs: a slow send blocks no other
// thread, and a transport may itself call SetTransport.
Transport InForce() {
    TransportSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    return slot.transport ? slot.transport : Transport(&SmtpSend);
}

}  // namespace

Transport SetTransport(Transport transport) {
    TransportSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    // The parameter now holds the former transport, empty if SMTP was in force; passing that back
    // restores SMTP.
    std::swap(slot.transport, transport);
    return transport;
}

bool IsMailAddress(std::string_view text) {
    const std::size_t at = text.find('@');
    if (at == 0 || at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view domain = text.substr(at + 1);
    const std::size_t dot = domain.find('.');
    if (dot == 0 || dot == std::string_view::npos || domain.back() == '.') return false;
    // strchr would also match a zero byte, at the list's terminator, but c <= 0x20 has already
    // refused it.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7F || std::strchr("\"()<>[],;:\\", c) != nullptr) return false;
    return true;
}

std::string Compose(const Message& message, const Account& account, std::string_view date) {
    std::string out = FromHeaders(message, account);
    out += "To: " + AddressList(message.to) + "\r\n";
    out += "Subject: " + HeaderWord(message.subject) + "\r\n";
    out += "Date: " + OneLine(date) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += std::string("Content-Type: multipart/mixed; boundary=\"").append(kBoundary) + "\"\r\n\r\n";
    out += TextPart(message.text);
    for (const Attachment& file : message.attachments) out += AttachmentPart(file);
    return out + "--" + std::string(kBoundary) + "--\r\n";
}

bool MailServer::AddAttachment(const std::string& winPath) {
    std::optional<std::string> bytes = ReadFileBytes(winPath);
    if (!bytes) return false;
    // The colon covers a path relative to a drive: "C:a.pdf" gives "a.pdf", just as
    // "C:\docs\a.pdf" does.
    const std::size_t slash = winPath.find_last_of("\\/:");
    message_.attachments.push_back(
        {slash == std::string::npos ? winPath : winPath.substr(slash + 1), std::move(*bytes)});
    return true;
}

SendOutcome MailServer::Send(const Account& account) const {
    // An empty list needs its own test, because the loop below would let it pass.
    if (message_.to.empty()) return {SendResult::Failed, "The message has no recipient."};
    for (const std::string& recipient : message_.to)
        if (!IsMailAddress(recipient)) return {SendResult::Failed, recipient + " is not an e-mail address."};
    if (!IsMailAddress(account.address)) return {SendResult::Failed, account.address + " is not an e-mail address."};
    const Envelope envelope{account.server, account.user, account.password, account.address, message_.to};
    return InForce()(envelope, Compose(message_, account, RfcDate()));
}

}  // namespace win::mail
