#!/usr/bin/env python3
"""A login and echo server on the loopback address, for the tests and the sample game.

It shares no code with the client. Every user's password, and token, is "secret". Once a user is in, each game message
comes back as it was sent, encrypted, compressed and written in pieces of random sizes. Two types are special:

    1001  is answered with a text that says what the client sent while logging in
    1002  (an int n) is answered with n messages of type 1003: number k holds k as an int, then k % 300 bytes of k % 251

Some user names choose another course: see BEFORE_KEYS, SECOND_FACTORS, AFTER_LOGIN and STALLS. With --stall-challenge
every client gets half a Challenge and then silence.
"""
import argparse
import hashlib
import hmac
import os
import random
import socket
import socketserver
import struct
import sys
import threading

PASSWORD = b"secret"
VERSION = 7
AVAILABILITY = 3
USER_ID = 4242
SECURE_LEVEL = 2
IDLE_SECONDS = 120

KEEP_ALIVE, CHALLENGE, ERROR_INFO, RESPONSE, KEY_EXCHANGE, ONLINE_ANNOUNCE = 100, 101, 102, 103, 106, 110
MATRIX_CHALLENGE, MATRIX_RESPONSE = 551, 552
REPORT, BURST, BURST_ITEM = 1001, 1002, 1003
WRONG_PASSWORD, WRONG_ANSWER, LOGIN_HISTORY = 3, 4, 5
HISTORY_SIZE = 8192


def ints(*values):
    return struct.pack(f">{len(values)}i", *values)


def compact(value):
    if value < 0x80:
        return bytes([value])
    if value < 0x4000:
        return struct.pack(">H", value | 0x8000)
    if value < 0x20000000:
        return struct.pack(">I", value | 0xC0000000)
    return b"\xe0" + struct.pack(">I", value)


def octets(data):
    return compact(len(data)) + data


def record(kind, body):
    return compact(kind) + octets(body)


class Reader:
    """The wire encoding, from a function that answers exactly n bytes."""

    def __init__(self, take):
        self.take = take

    @classmethod
    def over(cls, data):
        rest = bytearray(data)

        def take(count):
            taken = bytes(rest[:count])
            del rest[:count]
            return taken
        return cls(take)

    def int(self):
        return struct.unpack(">i", self.take(4))[0]

    def compact(self):
        first = self.take(1)[0]
        more, high = (0, first) if first < 0x80 else (1, first & 0x3F) if first < 0xC0 else (3, first & 0x1F)
        if first >= 0xE0:
            more, high = 4, 0
        return int.from_bytes(bytes([high]) + self.take(more), "big")

    def octets(self):
        return self.take(self.compact())


class Rc4:
    def __init__(self, key):
        self.box, self.i, self.j = list(range(256)), 0, 0
        j = 0
        for i in range(256):
            j = (j + self.box[i] + key[i % len(key)]) % 256
            self.box[i], self.box[j] = self.box[j], self.box[i]

    def apply(self, data):
        box, out = self.box, bytearray()
        for byte in data:
            self.i = (self.i + 1) % 256
            self.j = (self.j + box[self.i]) % 256
            box[self.i], box[self.j] = box[self.j], box[self.i]
            out.append(byte ^ box[(box[self.i] + box[self.j]) % 256])
        return bytes(out)


class Compressor:
    """Copies from the oldest match in the history, so that all three sizes of offset occur."""

    def __init__(self):
        self.history = b""

    def compress(self, data):
        out = b""
        while data:
            room = HISTORY_SIZE - len(self.history)
            out += self._block(data[:room])
            data = data[room:]
            if len(self.history) == HISTORY_SIZE:
                self.history = b""
        return out

    def _block(self, data):
        at = len(self.history)
        text = self.history = self.history + data
        bits = []
        while at < len(text):
            source = text.find(text[at:at + 3], 0, at + 2) if at + 3 <= len(text) else -1
            if source < 0:
                bits.append(f"{text[at]:08b}" if text[at] < 0x80 else f"10{text[at] - 0x80:07b}")
                at += 1
                continue
            length = 3
            while at + length < len(text) and text[source + length] == text[at + length]:
                length += 1
            bits.append(self._offset(at - source) + self._length(length))
            at += length
        block = "".join(bits) + self._offset(0)
        block += "0" * (-len(block) % 8)
        return int(block, 2).to_bytes(len(block) // 8, "big")

    @staticmethod
    def _offset(offset):
        if offset < 64:
            return f"1111{offset:06b}"
        return f"1110{offset - 64:08b}" if offset < 320 else f"110{offset - 320:013b}"

    @staticmethod
    def _length(length):
        low_bits = f"{length:b}"[1:]
        return "0" if length == 3 else "1" * (len(low_bits) - 1) + "0" + low_bits


ANNOUNCEMENT = record(ONLINE_ANNOUNCE, ints(USER_ID, 0, 0, 11, 12, SECURE_LEVEL))
ZERO_NONCE_EXCHANGE = record(KEY_EXCHANGE, octets(bytes(16)) + ints(0))

# What is sent in the clear in place of the key exchange.
BEFORE_KEYS = {
    b"impostor": ANNOUNCEMENT,
    b"hasty-impostor": ZERO_NONCE_EXCHANGE + ANNOUNCEMENT,
    b"rekeying-impostor": ZERO_NONCE_EXCHANGE * 2,
}

# Kind, value and the right answer.
SECOND_FACTORS = {
    b"card": (0x10003, 9 + 80 * 79 + 6400 * 16, 30405),
    b"handset": (0x20000, 777, 778),
    b"phone": (0x60000, 0, 123456),
    b"unknown-factor": (0x30000, 0, 0),
}

AFTER_LOGIN = {
    b"hangup": lambda client: client.request.shutdown(socket.SHUT_RDWR),
    b"malformed": lambda client: client.send(record(KEEP_ALIVE, bytes(5))),
    b"huge": lambda client: client.send(compact(2000) + compact(1 << 30)),
    b"corrupt": lambda client: client.write(client.encrypt.apply(b"\xf0\x7f\xff\xff\xff")),
    b"history": lambda client: client.send_error(LOGIN_HISTORY, b"yesterday"),
}


# Where the server sends half a record and then falls silent, reading on until the client leaves.
STALLS = {
    b"stall-exchange": "exchange",  # half the key exchange
    b"stall-announce": "announce",  # the keys, then half the announcement
    b"stall-online": "online",  # logged in, then half a game message; keep-alives go unanswered
}


def half(data):
    return data[:len(data) // 2]


class Client(socketserver.BaseRequestHandler):
    stall_challenge = False

    def setup(self):
        self.request.settimeout(IDLE_SECONDS)
        self.request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.input = self.request.makefile("rb")
        self.reader = Reader(self.take)
        self.encrypt = self.decrypt = None
        self.compressor = Compressor()
        self.random = random.Random(1)
        self.report = []

    def finish(self):
        self.input.close()

    def take(self, count):
        data = self.input.read(count)
        if len(data) < count:
            raise ConnectionError("the client has gone")
        return self.decrypt.apply(data) if self.decrypt else data

    def expect(self, kind):
        if self.reader.compact() != kind:
            raise ConnectionError(f"expected a message of type {kind}")
        return Reader.over(self.reader.octets())

    def write(self, data):
        while data:
            count = self.random.randint(1, 97)
            self.request.sendall(data[:count])
            data = data[count:]

    def send(self, records):
        if self.encrypt:
            self.write(self.encrypt.apply(self.compressor.compress(records)))
        else:
            self.request.sendall(records)

    def send_error(self, code, text):
        self.send(record(ERROR_INFO, ints(code) + octets(text)))

    def handle(self):
        try:
            if self.log_in():
                self.echo()
        except OSError:
            pass

    def stall(self, data):
        self.send(half(data))
        self.input.read()
        raise ConnectionError("the client has gone")

    def log_in(self):
        user = self.challenge()
        stall = STALLS.get(user)
        if user is None:
            self.send_error(WRONG_PASSWORD, b"wrong password")
            return False
        if user in BEFORE_KEYS:
            self.send(BEFORE_KEYS[user])
            self.input.read()
            return False
        if stall == "exchange":
            self.stall(record(KEY_EXCHANGE, octets(os.urandom(16)) + ints(0)))
        self.exchange_keys(user)
        if stall == "announce":
            self.stall(ANNOUNCEMENT)
        if user in SECOND_FACTORS:
            kind, value, answer = SECOND_FACTORS[user]
            self.send(record(MATRIX_CHALLENGE, ints(kind, value)))
            if self.expect(MATRIX_RESPONSE).int() != answer:
                self.send_error(WRONG_ANSWER, b"wrong answer")
                return False
        self.send(ANNOUNCEMENT)
        if stall == "online":
            self.stall(record(REPORT, b"never finished"))
        if user in AFTER_LOGIN:
            AFTER_LOGIN[user](self)
        return True

    def challenge(self):
        """Answers the user, or None for a wrong password."""
        nonce = os.urandom(16)
        attributes = ints(0x55) + bytes([AVAILABILITY]) + compact(1) + ints(1, 100)
        challenge = record(CHALLENGE, octets(nonce) + ints(VERSION) + attributes)
        if self.stall_challenge:
            self.stall(challenge)
        self.send(challenge)
        if self.input.peek(4).startswith(b"gate"):
            self.report += [self.input.readline().strip() for _ in range(3)][:2]

        fields = self.expect(RESPONSE)
        user, response, is_token, tag = fields.octets(), fields.octets(), fields.int(), fields.octets()
        self.report += [user, b"token" if is_token else b"password", tag]
        return user if response == (PASSWORD if is_token else self.sign(user, nonce)) else None

    def exchange_keys(self, user):
        nonce = os.urandom(16)
        self.send(record(KEY_EXCHANGE, octets(nonce) + ints(0)))
        self.decrypt = Rc4(self.sign(user, user + nonce))
        fields = self.expect(KEY_EXCHANGE)
        self.encrypt = Rc4(self.sign(user, user + fields.octets()))
        self.report.append(b"kick" if fields.int() else b"stay")

    @staticmethod
    def sign(user, message):
        return hmac.digest(hashlib.md5(user + PASSWORD).digest(), message, "md5")

    def echo(self):
        while True:
            kind, body = self.reader.compact(), self.reader.octets()
            if kind == REPORT:
                self.send(record(REPORT, b" ".join(self.report)))
            elif kind == BURST:
                items = (ints(k) + bytes([k % 251]) * (k % 300) for k in range(Reader.over(body).int()))
                self.send(b"".join(record(BURST_ITEM, item) for item in items))
            else:
                self.send(record(kind, body))


class Server(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True
    request_queue_size = 128


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=29000, help="0 takes a free one (default: %(default)s)")
    parser.add_argument("--until-input-ends", action="store_true", help="stop at the end of standard input")
    parser.add_argument("--stall-challenge", action="store_true", help="send every client half a Challenge, then wait")
    options = parser.parse_args()
    Client.stall_challenge = options.stall_challenge

    with Server(("127.0.0.1", options.port), Client) as server:
        print("listening on port", server.server_address[1], flush=True)
        if options.until_input_ends:
            threading.Thread(target=server.serve_forever, daemon=True).start()
            sys.stdin.read()
            os._exit(0)  # Without waiting for the clients' threads.
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
