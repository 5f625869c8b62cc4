/*
 * Runs a Python mail server script as a child process and reads back the files it leaves in a
 * folder. The constructor writes the certificate and key, starts the script and waits for its port
 * file; port_ leaves zero only after that, so an early return leaves Running() false. Messages()
 * and Logins() keep nothing between calls but read the files afresh.
 */
#include "testkit/mail_server.h"

#include <fstream>
#include <sstream>

#include "testkit/localhost_certificate.h"
#include "testkit/sandbox.h"

namespace testkit {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kScript = QM_SOURCE_TREE "/testkit/smtp_server.py";

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    // Text after the last newline still counts as a line, and a file that cannot be opened gives
    // an empty list.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

const char* ModeName(MailTls tls) {
    switch (tls) {
        case MailTls::StartTls:
            return "starttls";
        case MailTls::Implicit:
            return "smtps";
        case MailTls::None:
            return "plain";
    }
    return "starttls";
}

ReceivedMail ReadMail(const fs::path& base) {
    ReceivedMail mail;
    mail.envelope = Lines(base.string() + ".envelope");
    mail.raw = Sandbox::ReadHost(base.string() + ".eml");
    for (const std::string& line : Lines(base.string() + ".headers")) {
        // Split at the first separator only, so "Subject: Re: hello" gives "Subject" and "Re:
        // hello". A repeated name keeps its last value.
        const std::size_t colon = line.find(": ");
        if (colon != std::string::npos) mail.headers[line.substr(0, colon)] = line.substr(colon + 2);
    }
    mail.text = Sandbox::ReadHost(base.string() + ".text");
    for (const fs::directory_entry& file : fs::directory_iterator(base.string() + ".files"))
        mail.files[file.path().filename().string()] = Sandbox::ReadHost(file.path());
    return mail;
}

}  // namespace

LocalMailServer::LocalMailServer(const fs::path& folder, MailTls tls, const MailLogin& login)
    : folder_(folder), caFile_(folder / "server.pem"), tls_(tls) {
    // This also makes folder_ itself, which must exist before the certificate is written into it.
    fs::create_directories(folder_ / "messages");
    const LocalhostCertificate certificate;
    if (!certificate.WriteCertificate(caFile_) || !certificate.WriteKey(folder_ / "server.key")) return;
    const fs::path ready = folder_ / "port";
    server_ = ServiceProcess(
        {kPython, kScript, "--folder", (folder_ / "messages").string(), "--ready", ready.string(), "--mode",
         ModeName(tls), "--cert", caFile_.string(), "--key", (folder_ / "server.key").string()},
        folder_ / "server.log",
        {.env = {{"QM_TEST_SMTP_USER", login.user}, {"QM_TEST_SMTP_PASSWORD", login.password}}});
    if (!server_.Started() || !Eventually([&] { return fs::exists(ready); })) return;
    port_ = std::stoi(Sandbox::ReadHost(ready));
}

std::string LocalMailServer::Url() const {
    return (tls_ == MailTls::Implicit ? "smtps://localhost:" : "smtp://localhost:") + std::to_string(port_);
}

std::vector<ReceivedMail> LocalMailServer::Messages() const {
    std::vector<ReceivedMail> messages;
    // Messages are numbered from 1 and the scan ends at the first missing envelope: with 1, 2 and
    // 4 present, two are returned.
    for (int n = 1; fs::exists(folder_ / "messages" / (std::to_string(n) + ".envelope")); ++n)
        messages.push_back(ReadMail(folder_ / "messages" / std::to_string(n)));
    return messages;
}

std::vector<std::string> LocalMailServer::Logins() const { return Lines(folder_ / "messages" / "auth.log"); }

}  // namespace testkit
