"""usage: web_server.py http|https FOLDER

GET  /ok        "a", a zero byte, "b"        /missing   404, with a body
     /large     1 MB                         /redirect  302 to /ok, with a body
     /empty     204                          /cut       ends halfway through its body
     /stall     never answers
     /body?bytes=N[&length=L][&held]   N bytes of "x", announcing L; a held one then counts itself in FOLDER/held
                and sends a byte each half second, so that no client's time-out ends it, until /release; then the rest
                of L
     /release   lets the held ones go on
POST /upload    stores each field of the form in FOLDER; 401 unless the token is "good"
     /portal    200, but not JSON

Prints its port, and ends when its input does.
"""

import email
import http.server
import pathlib
import ssl
import subprocess
import sys
import threading
import urllib.parse

SCHEME, FOLDER = sys.argv[1], pathlib.Path(sys.argv[2])

PAGES = {
    "/ok": (200, b"a\0b"),
    "/large": (200, b"0123456789" * 100_000),
    "/empty": (204, b""),
    "/missing": (404, b"no such page"),
    "/redirect": (302, b"moved"),
}


RELEASED = threading.Event()
HELD_LOCK = threading.Lock()
held = 0


def hold(output):
    """Answers how many bytes it has sent."""
    global held
    with HELD_LOCK:
        held += 1
        (FOLDER / "held").write_text(str(held))
    sent = 0
    while not RELEASED.wait(0.5):
        output.write(b"x")
        sent += 1
    return sent


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def answer(self, status, body, promised=None):
        self.send_response(status)
        self.send_header("Location", "/ok")
        self.send_header("Content-Length", str(promised or len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def body(self, query):
        size, holds = int(query["bytes"][0]), "held" in query
        length = int(query["length"][0]) if "length" in query else None
        self.send_response(200)
        if length is not None:
            self.send_header("Content-Length", str(length))
        self.send_header("Connection", "close")
        self.end_headers()
        try:
            self.wfile.write(b"x" * size)
            if holds:
                size += hold(self.wfile)
            if length is not None:
                self.wfile.write(b"x" * (length - size))
        except OSError:
            pass  # The client has gone.

    def do_GET(self):
        path, _, query = self.path.partition("?")
        if path == "/body":
            self.body(urllib.parse.parse_qs(query, keep_blank_values=True))
        elif path == "/release":
            RELEASED.set()
            self.answer(200, b"")
        elif self.path == "/stall":
            threading.Event().wait()
        elif self.path == "/cut":
            self.answer(200, b"x" * 50_000, promised=100_000)
        else:
            self.answer(*PAGES[self.path])

    def do_POST(self):
        body = self.rfile.read(int(self.headers["Content-Length"]))
        form = email.message_from_bytes(f"Content-Type: {self.headers['Content-Type']}\r\n\r\n".encode() + body)
        for part in form.get_payload():
            (FOLDER / part.get_param("name", header="Content-Disposition")).write_bytes(part.get_payload(decode=True))
        if self.path == "/portal":
            self.answer(200, b"<html>Please log in</html>")
        elif (FOLDER / "token").read_bytes() == b"good":
            self.answer(200, b'{"key": "stored"}')
        else:
            self.answer(401, b'{"error": "bad token"}')

    def log_message(self, *_):
        pass


def self_signed():
    key, certificate = FOLDER / "key.pem", FOLDER / "certificate.pem"
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ed25519", "-nodes", "-subj", "/CN=127.0.0.1",
                    "-keyout", key, "-out", certificate], check=True, capture_output=True)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    return context


http.server.ThreadingHTTPServer.request_queue_size = 64
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
if SCHEME == "https":
    server.socket = self_signed().wrap_socket(server.socket, server_side=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
print(server.server_port, flush=True)
sys.stdin.read()
