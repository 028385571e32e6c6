"""Loopback SMTP peer for the mail tests.

Usage: smtp_peer.py OUTDIR [--cert CERT --key KEY]
With a certificate it offers STARTTLS and requires it; without, it offers no
encryption at all. Each accepted message is written to OUTDIR as N.json
(envelope, headers and decoded MIME parts) and N.eml (raw). Prints the port,
then serves until stdin closes.
"""
import base64, json, os, socket, ssl, sys, email
from email import policy
from aiosmtpd.controller import Controller


class Handler:
    def __init__(self, outdir):
        self.outdir, self.count = outdir, 0

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content or envelope.content
        msg = email.message_from_bytes(raw, policy=policy.compat32)
        parts = []
        for part in msg.walk():
            if part.is_multipart():
                parts.append({"type": part.get_content_type(), "multipart": True})
                continue
            parts.append({
                "type": part.get("Content-Type", ""),
                "disposition": part.get("Content-Disposition", ""),
                "id": part.get("Content-ID", ""),
                "encoding": part.get("Content-Transfer-Encoding", ""),
                "payload": base64.b64encode(part.get_payload(decode=True) or b"").decode(),
            })
        record = {
            "tls": session.ssl is not None,
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "headers": [[k, v] for k, v in msg.items()],
            "parts": parts,
        }
        name = os.path.join(self.outdir, str(self.count))
        self.count += 1
        with open(name + ".eml", "wb") as f:
            f.write(raw)
        with open(name + ".json.tmp", "w") as f:
            json.dump(record, f)
        os.rename(name + ".json.tmp", name + ".json")
        return "250 OK"


def main():
    outdir = sys.argv[1]
    args = dict(zip(sys.argv[2::2], sys.argv[3::2]))
    kwargs = {}
    if "--cert" in args:
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(args["--cert"], args["--key"])
        kwargs = {"tls_context": ctx, "require_starttls": True}
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    controller = Controller(Handler(outdir), hostname="127.0.0.1", port=port, **kwargs)
    controller.start()
    print(port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
