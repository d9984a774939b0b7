#!/usr/bin/python3
"""An SMTP peer for tests: accepts every message on 127.0.0.1 and writes what
it received, parsed, as one JSON file per message into the given folder.
Prints "port N" once it listens; stops when its standard input closes.
Options after the folder:
  --tls CERT KEY      offer STARTTLS and take no mail without it
  --auth USER PASS    demand a login (also in the clear) with exactly these
  --reject-rcpt ADDR  refuse this recipient as an unknown mailbox"""
import base64
import email
import json
import os
import socket
import ssl
import sys
from email import policy

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Sink:
    def __init__(self, folder, rejected=None):
        self.folder = folder
        self.count = 0
        self.rejected = rejected

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address == self.rejected:
            return "550 5.1.1 <%s>: Recipient address rejected: User unknown" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.content, policy=policy.default)
        html = None
        attachments = []
        for part in message.walk():
            if part.is_multipart():
                continue
            payload = part.get_payload(decode=True) or b""
            if part.get_filename() or part.get_content_disposition() == "attachment":
                attachments.append({
                    "filename": part.get_filename(),
                    "type": part.get_content_type(),
                    "data": base64.b64encode(payload).decode("ascii"),
                })
            elif part.get_content_type() == "text/html":
                html = payload.decode(part.get_content_charset() or "utf-8")
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "subject": str(message["subject"]),
            "from": str(message["from"]),
            "to": str(message["to"]),
            "html": html,
            "attachments": attachments,
            "multipart": message.is_multipart(),
        }
        self.count += 1
        path = os.path.join(self.folder, "%03d.json" % self.count)
        with open(path + ".part", "w", encoding="utf-8") as out:
            json.dump(record, out, ensure_ascii=False)
        os.rename(path + ".part", path)
        return "250 OK"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def main():
    folder, options = sys.argv[1], sys.argv[2:]
    parameters = {}
    rejected = None
    while options:
        if options[0] == "--tls":
            context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
            context.load_cert_chain(options[1], options[2])
            parameters.update(tls_context=context, require_starttls=True)
        elif options[0] == "--auth":
            expected = LoginPassword(options[1].encode(), options[2].encode())

            def check(server, session, envelope, mechanism, data, expected=expected):
                return AuthResult(success=data == expected, handled=False)

            parameters.update(authenticator=check, auth_required=True, auth_require_tls=False)
        elif options[0] == "--reject-rcpt":
            rejected = options[1]
            options = options[2:]
            continue
        options = options[3:]
    controller = Controller(Sink(folder, rejected), hostname="127.0.0.1", port=free_port(), **parameters)
    controller.start()
    print("port %d" % controller.port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
