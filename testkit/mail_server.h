#pragma once
// A mail server of a test's own: aiosmtpd (Debian's python3-aiosmtpd, run by /usr/bin/python3)
// on 127.0.0.1 at a port the system picks, presenting the localhost certificate. STARTTLS
// is required before anything else (or TLS runs from the first byte, or there is none at
// all), a login is taken only under TLS, and each message is written to the server's
// folder as a mail reader decodes it, read back here. The expected login reaches the
// server through its environment, so no file holds the password.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "testkit/service_process.h"

namespace testkit {

enum class MailTls {
    StartTls,  // smtp:// with STARTTLS required
    Implicit,  // smtps://
    None,      // smtp:// without STARTTLS; a login would cross in the clear
};

// The one login the server takes.
struct MailLogin {
    std::string user, password;
};

struct ReceivedMail {
    // "MAIL FROM:<a>", each "RCPT TO:<b>", "LOGIN:<user>" (empty without a login) and
    // "TLS:yes" or "TLS:no".
    std::vector<std::string> envelope;
    std::string raw;                             // the message's bytes as received
    std::map<std::string, std::string> headers;  // From, Reply-To, To, Subject, Date, decoded
    std::string text;                            // the text part, decoded, in UTF-8
    std::map<std::string, std::string> files;    // each attachment's name and decoded bytes
};

class LocalMailServer {
public:
    LocalMailServer(const std::filesystem::path& folder, MailTls tls, const MailLogin& login);

    bool Running() const { return port_ > 0; }
    int Port() const { return port_; }
    // "smtp://localhost:<port>" or, with implicit TLS, "smtps://localhost:<port>".
    std::string Url() const;
    // The certificate the server presents, to trust through QM_CA_FILE.
    const std::filesystem::path& CaFile() const { return caFile_; }
    // The messages received, in order.
    std::vector<ReceivedMail> Messages() const;
    // Each login try: mechanism, user name, "accepted" or "refused", "tls=yes" or "tls=no".
    std::vector<std::string> Logins() const;

private:
    std::filesystem::path folder_, caFile_;
    MailTls tls_;
    int port_ = 0;
    ServiceProcess server_;
};

}  // namespace testkit
