"""Writes the body of an octet document with every kind of node into the folder named on the command line."""
import pathlib
import sys

NONE = 0xFFFFFFFF


def numbers(*values):
    return b"".join(bytes([n]) if n < 0x80 else b"\xe0" + n.to_bytes(4, "big") for n in values)


def node(kind, name, text, attributes=(), children=()):
    return numbers(kind, name, text, len(attributes) // 2, *attributes, len(children)) + b"".join(children)


strings = [(text + "\0").encode("utf-16-le") for text in ("root", "a", "<&>", "#comment")]
leaves = [node(1, NONE, 2), node(2, NONE, 2), node(NONE, 3, 2), node(0, 1, 2)]
pathlib.Path(sys.argv[1], "document").write_bytes(
    numbers(len(strings))
    + b"".join(numbers(len(string)) + string for string in strings)
    + node(0, 0, 2, [1, 2, 0, NONE], [node(0, 1, NONE, children=leaves)])
)
