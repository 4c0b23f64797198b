"""Adds to the layout vocabulary what scripts call on each window class and the events that it fires.

usage: scripting.py VOCABULARY.md SOURCE_DIR

The methods are those that src/bindings/gui/*.pkg binds, the events the names that the GUI's sources give the
classes' Event constants. A class lists its own and names the class that it inherits the rest from.
"""

import argparse
import pathlib
import re

CLASS = re.compile(r"^class (\w+)(?: : public (?:Gui::)?(\w+))? \{(?:\};|\n(.*?)^\};)", re.M | re.S)
EVENT_NAME = re.compile(r'const String (\w+)::(Event\w+)\("([^"]*)"\)')


def bound_classes(root):
    """{class: (base, [method declarations], [event constants])} from the package files."""
    classes = {}
    for package in sorted((root / "src/bindings/gui").glob("*.pkg")):
        for name, base, body in CLASS.findall(package.read_text()):
            methods, events = [], []
            for line in re.sub(r"\s*\n\s+", " ", body).split(";"):
                line = line.strip()
                if line.startswith("static tolua_readonly String"):
                    events += [e for e in re.findall(r"Event\w+", line) if e != "EventNamespace"]
                elif "(" in line and not line.startswith(("//", "$")):
                    methods.append(re.sub(r"\btolua_outside\s+", "", line))
            classes[name] = (base, methods, events)
    return classes


def event_names(root):
    names = {}
    for source in (root / "src/gui").rglob("*.cpp"):
        for cls, constant, name in EVENT_NAME.findall(source.read_text()):
            names[(cls, constant)] = name
    return names


def section(name, classes, names):
    base, methods, events = classes[name]
    lines = [f"### Gui.{name}", ""]
    if base:
        link = f"[Gui.{base}](#gui{base.lower()})" if base in classes else base
        lines += [f"Inherits from {link}.", ""]
    fired = [f"\"{names.get((name, e), e)}\"" for e in events]
    if fired:
        lines += ["Fires " + ", ".join(fired) + ".", ""]
    if methods:
        lines += ["```", *methods, "```", ""]
    return lines


def main(page, root):
    root = pathlib.Path(root)
    text = pathlib.Path(page).read_text()
    text = text.split("\n## Script methods and events\n")[0].rstrip("\n") + "\n"
    classes, names = bound_classes(root), event_names(root)
    window_classes = set(re.findall(r"^### (?:Gui/)?(\w+)$", text, re.M))
    shown, queue = [], sorted(window_classes & set(classes))
    while queue:  # each class, and the bound classes that it inherits from
        name = queue.pop(0)
        if name in shown:
            continue
        shown.append(name)
        base = classes[name][0]
        if base in classes and base not in shown:
            queue.append(base)
    lines = ["", "## Script methods and events", "",
             "What a script calls on a window of each class (`Gui.<class>`, bound in `src/bindings/gui/`) and the",
             "events that it fires, for `subscribeEvent`. A window also has the methods and events of the classes it",
             "inherits from.", ""]
    for name in sorted(shown):
        lines += section(name, classes, names)
    pathlib.Path(page).write_text(text + "\n".join(lines))


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("page", metavar="VOCABULARY.md", help="the page that it adds to")
    parser.add_argument("root", metavar="SOURCE_DIR", help="the checkout")
    options = parser.parse_args()
    main(options.page, options.root)
