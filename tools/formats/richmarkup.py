"""The markup of the second rich edit box, read and written from its tables with Python's own XML parser.

A component is described as one line: "T|text|AARRGGBB|u", "L|text|AARRGGBB|u", "G|text|AARRGGBB|m,x,y,npcid,npckey,
j,goto,special", "I|imageset|image", "E|id" or "B". read() turns a fragment (the elements without their root) into
such lines; write() turns lines back into the markup that the box writes for them.
"""

import re
import xml.etree.ElementTree as ET

WHITE = "FFFFFFFF"


def colour(element):
    value = element.get("c")
    if value is None:
        return WHITE
    digits = re.match(r"\s*([0-9A-Fa-f]{1,8})", value)
    return "%08X" % int(digits.group(1), 16) if digits else "FF000000"


def number(element, name, absent=0):
    digits = re.match(r"\s*([+-]?\d+)", element.get(name, ""))
    return int(digits.group(1)) if digits else absent


def read(fragment, known_images=()):
    """An image that `known_images` ("imageset|image") does not hold is read as "I|none"."""
    lines = []
    for element in ET.fromstring("<content>" + fragment + "</content>").iter():
        tag, text, u = element.tag, element.get("t", ""), "u" if "u" in element.attrib else ""
        if tag in ("content", "T"):
            first_feed = text.find("\n")
            for i, unit in enumerate(text):
                lines.append("B" if i == first_feed else "T|%s|%s|%s" % (unit, colour(element), u))
        elif tag == "L":
            lines.append("L|%s|%s|%s" % (text, colour(element), u))
        elif tag == "G":
            target = [number(element, n) for n in ("m", "x", "y", "npcid", "npckey", "j")]
            target += [1 if ("goto" not in element.attrib or number(element, "goto") == 1) else 0, number(element, "special")]
            lines.append("G|%s|%s|%s|%s" % (text, colour(element), u, ",".join(map(str, target))))
        elif tag == "I" and element.get("s") and element.get("i"):
            pair = "%s|%s" % (element.get("s"), element.get("i"))
            lines.append("I|" + pair if pair in known_images else "I|none")
        elif tag == "E" and element.get("e"):
            lines.append("E|%d" % int(element.get("e")))
        elif tag == "B":
            lines.append("B")
    return lines


def escape(text):
    return "".join({'"': "&quot;", "&": "&amp;", "'": "&apos;", "<": "&lt;", ">": "&gt;"}.get(c, c) for c in text)


def write(lines):
    out, run = [], None

    def flush():
        # A line feed in a run is written as the break that reading it back would make of it.
        if run:
            pieces = run[0].split("\n")
            out.append("<B/>".join('<T t="%s" c="%s" />' % (escape(p), run[1]) if p else "" for p in pieces))

    for line in lines:
        kind, *fields = line.split("|")
        if kind == "T" and run and run[1] == fields[1]:
            run[0] += fields[0]
            continue
        flush()
        run = [fields[0], fields[1]] if kind == "T" else None
        if kind == "L":
            out.append('<L t="%s" c="%s" />' % (escape(fields[0]), fields[1]))
        elif kind == "G":
            target = fields[3].split(",")
            text = ' t="%s"' % escape(fields[0]) if fields[0] else ""
            out.append('<G%s c="%s" m="%s" x="%s" y="%s" npcid="%s"/>' % (text, fields[1], *target[:4]))
        elif kind == "I":
            out.append('<I s="%s" i="%s" />' % tuple(fields) if fields != ["none"] else "<I />")
        elif kind == "E":
            out.append('<E e="%s" />' % fields[0])
        elif kind == "B":
            out.append("<B/>")
    flush()
    return "<content>" + "".join(out) + "</content>"
