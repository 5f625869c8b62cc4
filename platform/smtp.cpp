// SMTP submission through libcurl: TLS always (STARTTLS required on "smtp://", implicit on
// "smtps://"), so the login and the message never cross in the clear; the server's
// certificate and name are checked.
#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/cp1252.h"
#include "platform/mail.h"

namespace win::mail {

namespace {

// SmtpSend checks the address, creates one curl handle, has SetOptions fill it from the envelope
// and runs the transfer, during which libcurl pulls the message through Read. The recipient list
// and the reader are locals of SmtpSend because libcurl keeps only pointers to them, so both must
// outlive the transfer. The libcurl result then becomes sent, login refused or failed.
constexpr long kConnectSeconds = 30;
constexpr long kStallSeconds = 30;

struct Reader {
    const std::string* text;
    std::size_t offset = 0;
};

// libcurl calls this until it returns 0, which ends the message. Each call copies the smaller of
// the buffer and the unread rest: 100 bytes of text and a 64-byte buffer give 64, 36, then 0.
std::size_t Read(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* reader = static_cast<Reader*>(user);
    const std::size_t n = std::min(size * count, reader->text->size() - reader->offset);
    std::memcpy(buffer, reader->text->data() + reader->offset, n);
    reader->offset += n;
    return n;
}

// substr stops at the end of a shorter text, so an empty server or a bare "smtp" simply fails to
// match.
bool IsSmtpAddress(const std::string& server) {
    const auto starts = [&](std::string_view head) { return EqualNoCase(server.substr(0, head.size()), head); };
    return starts("smtp://") || starts("smtps://");
}

struct Recipients {
    curl_slist* list = nullptr;
    ~Recipients() { curl_slist_free_all(list); }
};

void SetOptions(CURL* curl, const Envelope& envelope, Recipients& recipients, Reader& reader) {
    curl_easy_setopt(curl, CURLOPT_URL, envelope.server.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (const char* ca = std::getenv("QM_CA_FILE"); ca != nullptr && *ca != '\0')
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca);
    // The login goes out in UTF-8, as SMTP's mechanisms define it.
    if (!envelope.user.empty()) {
        // The converted text is a temporary; that is enough because libcurl copies string options.
        curl_easy_setopt(curl, CURLOPT_USERNAME, Cp1252ToUtf8(envelope.user).c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, Cp1252ToUtf8(envelope.password).c_str());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, ("<" + envelope.from + ">").c_str());
    for (const std::string& to : envelope.to)
        recipients.list = curl_slist_append(recipients.list, ("<" + to + ">").c_str());
    // Unlike strings, the list is not copied: it has to stay allocated until the transfer is over.
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.list);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, Read);
    curl_easy_setopt(curl, CURLOPT_READDATA, &reader);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    // Together with the next option, this aborts a transfer that stays below one byte a second for
    // kStallSeconds; a slow but moving upload has no overall limit.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
}

}  // namespace

SendOutcome SmtpSend(const Envelope& envelope, const std::string& message) {
    if (!IsSmtpAddress(envelope.server))
        return {SendResult::Failed, "The mail server " + envelope.server + " is not an smtp:// or smtps:// address."};
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return {SendResult::Failed, "The mail service could not start."};
    Recipients recipients;
    Reader reader{&message};
    SetOptions(curl, envelope, recipients, reader);
    const CURLcode result = curl_easy_perform(curl);
    // The handle goes first; the list it points to is freed when recipients leaves scope at
    // return.
    curl_easy_cleanup(curl);
    if (result == CURLE_OK) return {SendResult::Sent, {}};
    const std::string detail = std::string("The mail server ") + envelope.server + ": " + curl_easy_strerror(result);
    return {result == CURLE_LOGIN_DENIED ? SendResult::LoginRefused : SendResult::Failed, detail};
}

}  // namespace win::mail
