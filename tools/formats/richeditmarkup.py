"""The markup of the chat rich edit box, read and written from its tables with Python's own XML parser.

read() turns a fragment (the elements without their root) into one line per component:
  "T|text|TL,TR,BL,BR"        a text, its four corner colours AARRGGBB
  "I|imageset/image" or "I|none"
  "BI|normal|hover|pushed|type"  a button image, each image as "imageset/image" or "none"
  "B"                         a line break
  "E|id"                      an emotion
  "L|text|AARRGGBB"           a link text
  "G|text|AARRGGBB|m,x,y,npcid,npckey,j,goto,special"
  "P|text|TL,TR,BL,BR|roleid,type,key,baseid,shopid,counter,bind,loseefftime|underline"
  "N|name|roleid|colourtype|AARRGGBB"
  "F|id|name|headID|leader|level|rank|aim"
  "Http|text|address|AARRGGBB"
write() turns such lines into the markup that the box writes for them; reading that markup back with read() shows
what survives a round trip. read_row() reads a special tree item's row, which
takes only "T", "I" and "G", and whose links have neither an NPC key nor anything special.
"""

import re
import xml.etree.ElementTree as ET

WHITE = "FFFFFFFF"
BLACK = "FF000000"
INT32 = (-(2**31), 2**31 - 1)
INT64 = (-(2**63), 2**63 - 1)


def colour(value, absent=WHITE):
    if value is None:
        return absent
    digits = re.match(r"\s*([0-9A-Fa-f]{1,8})", value)
    return "%08X" % int(digits.group(1), 16) if digits else BLACK


def colour_rect(value):
    """Eight characters are one colour for all corners; else "tl:%8X tr:%8X bl:%8X br:%8X" as scanf reads it."""
    if len(value) == 8:
        return [colour(value)] * 4
    corners, at = [BLACK] * 4, 0
    for i, label in enumerate(("tl:", "tr:", "bl:", "br:")):
        if i:
            at += len(value[at:]) - len(value[at:].lstrip())
        if not value.startswith(label, at):
            break
        at += len(label)
        digits = re.match(r"\s*([0-9A-Fa-f]{1,8})", value[at:])
        if not digits:
            break
        corners[i] = "%08X" % int(digits.group(1), 16)
        at += digits.end()
    return corners


def number(element, name, bounds=INT32, absent=0):
    if name not in element.attrib:
        return absent
    digits = re.match(r" *\+?(-?\d+)", element.get(name))
    if not digits:
        return absent
    return max(bounds[0], min(bounds[1], int(digits.group(1))))


def text_colours(element):
    corners = [colour(element.get("c"))] * 4
    if "TextColor" in element.attrib:
        corners = colour_rect(element.get("TextColor"))
    return ",".join(corners)


def read(fragment, known_images=(), room=10**9):
    """Images that `known_images` ("imageset/image") does not hold have none. Emotions need four characters of
    `room`, and each takes one of it."""
    lines = []
    for element in ET.fromstring("<content>" + fragment + " </content>").iter():
        tag, get = element.tag, element.get
        text = get("t", "")
        if tag == "T":
            lines.append("T|%s|%s" % (text, text_colours(element)))
            room -= len(text)
        elif tag == "I":
            pair = "%s/%s" % (get("s", ""), get("i", ""))
            lines.append("I|" + (pair if pair in known_images else "none"))
        elif tag == "BI":
            images = []
            for s, i in (("s", "i"), ("hs", "hi"), ("ps", "pi")):
                pair = "%s/%s" % (get(s, ""), get(i, ""))
                images.append(pair if pair in known_images else "none")
            lines.append("BI|%s|%d" % ("|".join(images), number(element, "type")))
        elif tag == "B":
            lines.append("B")
        elif tag == "E":
            e = number(element, "e")
            if e != -1 and room >= 4:
                lines.append("E|%d" % e)
                room -= 1
        elif tag == "L":
            lines.append("L|%s|%s" % (text, colour(get("c"))))
        elif tag == "G":
            target = [number(element, n) for n in ("m", "x", "y", "npcid")]
            target += [number(element, "npckey", INT64), number(element, "j")]
            directly = "goto" not in element.attrib or number(element, "goto") == 1
            target += [1 if directly else 0, number(element, "special")]
            lines.append("G|%s|%s|%s" % (text, colour(get("c"), "FF00FF00"), ",".join(map(str, target))))
        elif tag == "P":
            fields = [number(element, "roleid", INT64), number(element, "type"), number(element, "key"),
                      number(element, "baseid"), number(element, "shopid", INT64), number(element, "counter"),
                      number(element, "bind"), number(element, "loseefftime", INT64)]
            underline = 1 if number(element, "underline") > 0 else 0
            lines.append("P|%s|%s|%s|%d" % (text, text_colours(element), ",".join(map(str, fields)), underline))
        elif tag == "N":
            kind = number(element, "c")
            shade = {0: "FFBAFFF6", 1: "FF06DB97"}.get(kind, "FFBAFFF6")
            lines.append("N|%s|%d|%d|%s" % (get("RoleName", ""), number(element, "roleid", INT64), kind, shade))
        elif tag == "F":
            lines.append("F|%d|%s|%d|%s|%d|%d|%s" % (number(element, "id"), get("name", ""),
                                                     number(element, "headID", INT64), get("leader", ""),
                                                     number(element, "level"), number(element, "rank"),
                                                     get("aim", "")))
        elif tag == "Http":
            lines.append("Http|%s|%s|%s" % (text, get("address", ""), colour(get("c"), "FF00FF00")))
    return lines


def read_row(fragment, known_images=()):
    lines = []
    for line in read(fragment, known_images):
        kind, *fields = line.split("|")
        if kind == "G":
            target = fields[2].split(",")
            target[4] = target[7] = "0"
            line = "|".join(["G", fields[0], fields[1], ",".join(target)])
        if kind in ("T", "I", "G"):
            lines.append(line)
    return lines


def escape(text):
    return "".join({'"': "&quot;", "&": "&amp;", "'": "&apos;", "<": "&lt;", ">": "&gt;"}.get(c, c) for c in text)


def element(name, *attributes):
    """Attributes are (name, value) pairs, or (name, value, True) for one left out while empty."""
    out = "<" + name
    for attribute in attributes:
        if len(attribute) == 3 and not attribute[1]:
            continue
        out += ' %s="%s"' % (attribute[0], escape(str(attribute[1])))
    return out + "></%s>" % name


def write(lines):
    out = []
    for line in lines:
        kind, *f = line.split("|")
        if kind == "T":
            out.append(element("T", ("t", f[0], True), ("c", f[1].split(",")[0])))
        elif kind == "I" and f[0] != "none":
            s, i = f[0].split("/")
            out.append(element("I", ("s", s), ("i", i)))
        elif kind == "BI" and f[0] != "none":
            # The normal image alone makes a button that shows; the hover and pushed images are written when set.
            (s, i), (hs, hi), (ps, pi) = (image.split("/") if image != "none" else ("", "") for image in f[:3])
            optional = (("hs", hs, True), ("hi", hi, True), ("ps", ps, True), ("pi", pi, True))
            out.append(element("BI", ("s", s), ("i", i), *optional))
        elif kind == "B":
            out.append(element("B"))
        elif kind == "E":
            out.append(element("E", ("e", f[0])))
        elif kind == "L":
            out.append(element("L", ("t", f[0], True), ("c", f[1])))
        elif kind == "G":
            m, x, y, npc = f[2].split(",")[:4]
            out.append(element("G", ("t", f[0], True), ("c", f[1]), ("m", m), ("x", x), ("y", y), ("npcid", npc)))
        elif kind == "P":
            n = f[2].split(",")
            out.append(element("P", ("t", f[0], True), ("roleid", n[0]), ("type", n[1]), ("key", n[2]),
                               ("baseid", n[3]), ("shopid", n[4]), ("counter", n[5]), ("bind", n[6]),
                               ("loseefftime", n[7]), ("TextColor", f[1].split(",")[0])))
        elif kind == "N":
            out.append(element("N", ("roleid", f[1]), ("RoleName", f[0]), ("c", f[2])))
        elif kind == "F":
            out.append(element("F", ("id", f[0]), ("name", f[1]), ("headID", f[2]), ("leader", f[3]),
                               ("level", f[4]), ("rank", f[5]), ("aim", f[6])))
        elif kind == "Http":
            out.append(element("Http", ("t", f[0], True), ("address", f[1], True), ("c", f[2])))
    return "".join(out)
