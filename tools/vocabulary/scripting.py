"""Adds to the layout vocabulary what scripts call on each class that the GUI's bindings bind, and the events that it
fires.

usage: scripting.py VOCABULARY.md SOURCE_DIR

The classes, their methods, fields and constants are those that src/bindings/gui/*.pkg binds; the events are the names
that the GUI's sources give the classes' Event constants, bound or fired. A class lists its own and names the class
that it inherits the rest from. Each event is listed where the GUI's code fires it (see firing.py): on the object
itself, on the System (then also under the System), or on another object; one that the package binds and nothing
fires is listed as never fired.
"""

import argparse
import pathlib
import re

from firing import fired_events

DECLARATION = re.compile(r"^(?:class|struct) (\w+)(?: @ (\w+))?(?: : public ([\w:]+))? \{(?:\};|\n(.*?)^\};)",
                         re.M | re.S)
NAMESPACE = re.compile(r"^namespace Gui \{\n(.*?)^\}(?!;)", re.M | re.S)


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


def anchor(name):
    return "#" + re.sub(r"[^\w-]", "", name.lower())


def quoted(events):
    return ", ".join(f'"{e}"' for e in events)


def section(name, classes, firing):
    cls, base, members, bound = classes[name]
    lines = [f"### {name}", ""]
    if base:
        link = f"[{base}]({anchor(base)})" if base in classes else f"`{base}`"
        lines += [f"Inherits from {link}.", ""]
    constants = bound + sorted(c for owner, c in firing.fired if owner == cls and c not in bound)
    itself, on_system, elsewhere, never = [], [], {}, []
    for constant in constants:
        event = firing.names.get((cls, constant), constant)
        places = firing.places(cls, constant)
        if not places:
            never.append(event)
        if any(firing.on_itself(cls, place) for place in places):
            itself.append(event)
        if ("System", None) in places and cls != "System":
            on_system.append(event)
        for place in sorted(places - {("System", None)}, key=str):
            if not firing.on_itself(cls, place):
                elsewhere.setdefault(place, []).append(event)
    if itself:
        lines += [f"Fires {quoted(itself)}.", ""]
    if on_system:
        lines += [f"Fires on the System: {quoted(on_system)}. Subscribe to it on `Gui.System:getSingleton()`;",
                  "the arguments carry the object.", ""]
    script_name = {entry[0]: shown for shown, entry in classes.items()}
    for (owner, getter), events in sorted(elsewhere.items(), key=str):
        if getter:
            words = re.sub(r"(?<!^)([A-Z])", r" \1", getter.removeprefix("get")).lower()
            setter = "set" + getter.removeprefix("get")
            named = f" (`{setter}`)" if any(re.search(rf"\b{setter}\(", m) for m in members) else ""
            lines += [f"Fires on its {words}{named}: {quoted(events)}.", ""]
        else:
            lines += [f"Fires on {script_name.get(owner, owner)}: {quoted(events)}.", ""]
    if never:
        them = "The names are bound, but nothing fires them" if never[1:] else "The name is bound, but nothing fires it"
        lines += [f"Never fired: {quoted(never)}. {them}.", ""]
    if cls == "System":
        others = sorted((firing.names[key], script_name.get(key[0], key[0]))
                        for key, places in firing.fired.items() if key[0] != "System" and ("System", None) in places)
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
    firing = fired_events(root)
    lines = ["", "## Script methods and events", "",
             "Every class that the bindings in `src/bindings/gui/` give the scripts, most of them as `Gui.<class>`:",
             "what a script calls on it, and the events that it fires, for `subscribeEvent`: on the object itself",
             "unless the page names another. An event listed as never fired has a name that is bound but that nothing",
             "fires: a subscriber to it is never called. An object also has the methods and events of the classes it",
             "inherits from. A method that answers a base class answers it as that class;",
             "`tolua.cast(object, \"Gui::<class>\")` gives the object's own.", ""]
    for name in sorted(classes, key=lambda n: n.removeprefix("Gui.").lower()):
        lines += section(name, classes, firing)
    pathlib.Path(page).write_text(text + "\n".join(lines))


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("page", metavar="VOCABULARY.md", help="the page that it adds to")
    parser.add_argument("root", metavar="SOURCE_DIR", help="the checkout")
    options = parser.parse_args()
    main(options.page, options.root)
