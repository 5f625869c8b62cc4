#!/usr/bin/python3
"""A mail server of one test: aiosmtpd on 127.0.0.1, on a port the system picks.

Modes: "starttls" (STARTTLS offered and required before anything else, AUTH only after
it), "smtps" (TLS from the first byte) and "plain" (no TLS at all, AUTH allowed in the
clear, so a client that would send its login unprotected is caught doing it).

Each message goes into the folder as <n>.eml (the bytes received), <n>.envelope (MAIL
FROM, each RCPT TO, the login and whether TLS was on), <n>.headers (From, Reply-To, To,
Subject, Date as a mail reader decodes them), <n>.text (the decoded text part) and
<n>.files/<name> (each attachment decoded). Every login try is a line of auth.log (the
name, never the password). The expected login comes from the environment
(QM_TEST_SMTP_USER, QM_TEST_SMTP_PASSWORD), so no file holds the password. The port is
written to the ready file once the server listens.
"""
import argparse
import asyncio
import email.parser
import email.policy
import logging
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

HEADERS = ("From", "Reply-To", "To", "Subject", "Date")


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)


def tls_on(server):
    return server.transport is not None and server.transport.get_extra_info("ssl_object") is not None


def lines(items):
    return "".join(item + "\n" for item in items).encode("utf-8")


class Recorder:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    def base(self, n):
        return os.path.join(self.folder, str(n))

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = self.base(self.count)
        raw = envelope.original_content or envelope.content
        write(base + ".eml", raw)
        message = email.parser.BytesParser(policy=email.policy.default).parsebytes(raw)
        write(base + ".headers", lines(f"{name}: {message[name]}" for name in HEADERS if message[name] is not None))
        text = message.get_body(preferencelist=("plain",))
        write(base + ".text", (text.get_content() if text is not None else "").encode("utf-8"))
        os.makedirs(base + ".files", exist_ok=True)
        for part in message.iter_attachments():
            write(os.path.join(base + ".files", os.path.basename(part.get_filename())), part.get_content())
        login = session.auth_data if session.authenticated else ""
        envelope_lines = [f"MAIL FROM:<{envelope.mail_from}>"]
        envelope_lines += [f"RCPT TO:<{to}>" for to in envelope.rcpt_tos]
        envelope_lines += [f"LOGIN:{login}", "TLS:" + ("yes" if tls_on(server) else "no")]
        # The envelope last: its presence says the message is complete.
        write(base + ".envelope.tmp", lines(envelope_lines))
        os.rename(base + ".envelope.tmp", base + ".envelope")
        return "250 Message accepted for delivery"


class Authenticator:
    def __init__(self, folder, user, password):
        self.log = os.path.join(folder, "auth.log")
        self.user = user
        self.password = password

    def __call__(self, server, session, envelope, mechanism, auth_data):
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        user = auth_data.login.decode("utf-8", "replace")
        taken = user == self.user and auth_data.password.decode("utf-8", "replace") == self.password
        tls = "yes" if tls_on(server) else "no"
        with open(self.log, "a", encoding="utf-8") as out:
            out.write(f"{mechanism} {user} {'accepted' if taken else 'refused'} tls={tls}\n")
        # A refusal left to aiosmtpd, which answers it with 535.
        return AuthResult(success=taken, handled=taken, auth_data=user if taken else None)


def tls_context(cert, key):
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


async def serve(args):
    os.makedirs(args.folder, exist_ok=True)
    recorder = Recorder(args.folder)
    authenticator = Authenticator(args.folder, os.environ.get("QM_TEST_SMTP_USER", ""),
                                  os.environ.get("QM_TEST_SMTP_PASSWORD", ""))
    context = tls_context(args.cert, args.key) if args.mode != "plain" else None

    def session():
        return SMTP(recorder, hostname="localhost", authenticator=authenticator,
                    tls_context=context if args.mode == "starttls" else None,
                    require_starttls=args.mode == "starttls",
                    # Implicit TLS is on before the session starts, where aiosmtpd does not look.
                    auth_require_tls=args.mode == "starttls")

    loop = asyncio.get_running_loop()
    server = await loop.create_server(session, host="127.0.0.1", port=0,
                                      ssl=context if args.mode == "smtps" else None)
    port = server.sockets[0].getsockname()[1]
    write(args.ready + ".tmp", f"{port}\n".encode())
    os.rename(args.ready + ".tmp", args.ready)
    async with server:
        await server.serve_forever()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--ready", required=True)
    parser.add_argument("--mode", choices=("starttls", "smtps", "plain"), default="starttls")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    logging.basicConfig(level=logging.WARNING, stream=sys.stderr)
    try:
        asyncio.run(serve(args))
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
