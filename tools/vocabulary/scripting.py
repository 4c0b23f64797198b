"""Adds to the layout vocabulary what scripts call on each class that the GUI's bindings bind, and the events that it
fires.

usage: scripting.py VOCABULARY.md SOURCE_DIR

The classes, their methods, fields and constants are those that src/bindings/gui/*.pkg binds; the events are the names
that the GUI's sources give the classes' Event constants. A class lists its own and names the class that it inherits
the rest from. An event that the GUI fires on the System, and not on the object whose class names it, is listed as
such under both.
"""

import argparse
import pathlib
import re

DECLARATION = re.compile(r"^(?:class|struct) (\w+)(?: @ (\w+))?(?: : public ([\w:]+))? \{(?:\};|\n(.*?)^\};)",
                         re.M | re.S)
NAMESPACE = re.compile(r"^namespace Gui \{\n(.*?)^\}(?!;)", re.M | re.S)
EVENT_NAME = re.compile(r'const String (\w+)::(Event\w+)\("([^"]*)"\)')
FIRED_ON_SYSTEM = re.compile(r"System::getSingleton\(\)\.fireEvent\(\s*(?:(\w+)::)?(Event\w+)")


def lua_form(declaration):
    """A declaration as a script sees it: under the name it is bound as, without the interpreter argument."""
    declaration = re.sub(r"\btolua_outside\s+", "", declaration)
    declaration = re.sub(r"\w+ @ (\w+)", r"\1", declaration)
    return re.sub(r",?\s*lua_State\* \w+(?=\))", "", declaration)


def bound_classes(root):
    """{script name: (C++ name, script name of the base or its C++ name, [members], [event constants])}."""
    classes, found = {}, []
    for package in sorted((root / "src/bindings/gui").glob("*.pkg")):
        text = re.sub(r"//[^\n]*", "", package.read_text())
        spans = [m.span(1) for m in NAMESPACE.finditer(text)]
        for m in DECLARATION.finditer(text):
            name, renamed, base, body = m.groups()
            in_gui = any(start <= m.start() < end for start, end in spans)
            found.append((name, renamed or name, in_gui, base, body or ""))
    script_names = {name: ("Gui." if in_gui else "") + shown for name, shown, in_gui, _, _ in found}
    for name, shown, in_gui, base, body in found:
        own_name = re.compile(rf"^(~?){name}\(")  # constructors and destructors go by the bound name
        if base:
            base = script_names.get(base.removeprefix("Gui::"), base)
        members, events = [], []
        for line in re.sub(r"\s*\n\s+", " ", body).split(";"):
            line = line.strip()
            if not line or line.startswith("$"):
                continue
            if line.startswith("static tolua_readonly String"):
                constants = re.findall(r"\w+", line.removeprefix("static tolua_readonly String"))
                events += [c for c in constants if c.startswith("Event") and c != "EventNamespace"]
                constants = [c for c in constants if not c.startswith("Event")]
                if constants:
                    members.append("static String " + ", ".join(constants))
            else:
                line = own_name.sub(rf"\g<1>{shown}(", lua_form(line))
                members.append(re.sub(r"^tolua_readonly (.*)", r"\1  -- read only", line))
        classes[script_names[name]] = (name, base, members, events)
    return classes


def event_sources(root):
    """{(class, constant): event name} and the set of (class, constant) fired on the System."""
    names, on_system = {}, set()
    for source in (root / "src/gui").rglob("*.cpp"):
        text = source.read_text()
        defined = EVENT_NAME.findall(text)
        for cls, constant, name in defined:
            names[(cls, constant)] = name
        for owner, constant in FIRED_ON_SYSTEM.findall(text):
            owners = [owner] if owner else [cls for cls, c, _ in defined if c == constant]
            on_system.update((cls, constant) for cls in owners if cls != "System")
    return names, on_system


def anchor(name):
    return "#" + re.sub(r"[^\w-]", "", name.lower())


def section(name, classes, names, on_system):
    cls, base, members, events = classes[name]
    lines = [f"### {name}", ""]
    if base:
        link = f"[{base}]({anchor(base)})" if base in classes else f"`{base}`"
        lines += [f"Inherits from {link}.", ""]
    own = [f"\"{names.get((cls, e), e)}\"" for e in events if (cls, e) not in on_system]
    elsewhere = [f"\"{names.get((cls, e), e)}\"" for e in events if (cls, e) in on_system]
    if own:
        lines += ["Fires " + ", ".join(own) + ".", ""]
    if elsewhere:
        lines += ["Fires on the System: " + ", ".join(elsewhere) + ". Subscribe to it on `Gui.System:getSingleton()`;",
                  "the arguments carry the object.", ""]
    if cls == "System":
        script_name = {entry[0]: shown for shown, entry in classes.items()}
        others = sorted((names.get(key, key[1]), script_name.get(key[0], key[0])) for key in on_system)
        if others:
            listed = ", ".join(f"\"{event}\" of {owner}" for event, owner in others)
            lines += [f"Fires for other classes: {listed}.", ""]
    if members:
        lines += ["```", *members, "```", ""]
    return lines


def main(page, root):
    root = pathlib.Path(root)
    text = pathlib.Path(page).read_text()
    text = text.split("\n## Script methods and events\n")[0].rstrip("\n") + "\n"
    classes = bound_classes(root)
    names, on_system = event_sources(root)
    lines = ["", "## Script methods and events", "",
             "Every class that the bindings in `src/bindings/gui/` give the scripts, most of them as `Gui.<class>`:",
             "what a script calls on it, and the events that it fires, for `subscribeEvent`. An object also has the",
             "methods and events of the classes it inherits from. A method that answers a base class answers it as",
             "that class; `tolua.cast(object, \"Gui::<class>\")` gives the object's own.", ""]
    for name in sorted(classes, key=lambda n: n.removeprefix("Gui.").lower()):
        lines += section(name, classes, names, on_system)
    pathlib.Path(page).write_text(text + "\n".join(lines))


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("page", metavar="VOCABULARY.md", help="the page that it adds to")
    parser.add_argument("root", metavar="SOURCE_DIR", help="the checkout")
    options = parser.parse_args()
    main(options.page, options.root)
