"""Checks that the layout vocabulary lists every window type, each with its properties, and that the scripts' part
lists every class that the GUI's bindings bind, with the events that it names or that its own code fires and, for those
that the GUI fires on the System, that it does so.

usage: check.py VOCABULARY.md SOURCE_DIR

The types are read from the sources, not from the page's generator: the classes that the GUI system and the widget
factories register, and the types that the default look's scheme maps.
"""

import argparse
import pathlib
import re
import sys


def registered_types(root):
    gui = root / "src/gui"
    names = {}
    for source in gui.rglob("*.cpp"):
        for cls, name in re.findall(r'String (\w+)::WidgetTypeName\("([^"]+)"\)', source.read_text()):
            names[cls] = name
    classes = re.findall(r"addFactory<(\w+)>", (gui / "core/system/System.cpp").read_text())
    listed = re.search(r"AddFactories<(.*?)>\(\);", (gui / "widgets/WidgetFactories.cpp").read_text(), re.S)
    classes += re.findall(r"\w+", listed.group(1))
    missing = [cls for cls in classes if cls not in names]
    if missing:
        sys.exit(f"check.py: no WidgetTypeName found for {', '.join(missing)}")
    scheme = (root / "data/ui/schemes/defaultlook.scheme").read_text()
    return [names[cls] for cls in classes] + re.findall(r'<SkinMapping WindowType="([^"]+)"', scheme)


def bound_classes(root):
    """(heading, C++ class, [event constants]) of each class or struct that a package binds."""
    found = []
    for package in sorted((root / "src/bindings/gui").glob("*.pkg")):
        text = re.sub(r"//[^\n]*", "", package.read_text())
        gui = [m.span() for m in re.finditer(r"^namespace Gui \{$.*?^\}[ \t]*$", text, re.M | re.S)]
        for m in re.finditer(r"^(?:class|struct) (\w+)(?: @ (\w+))?[^{\n]*\{(?:\};|(.*?)^\};)", text, re.M | re.S):
            prefix = "Gui." if any(start < m.start() < end for start, end in gui) else ""
            constants = re.findall(r"static tolua_readonly String ([^;]*);", m.group(3) or "")
            events = [e for line in constants for e in re.findall(r"Event\w+", line) if e != "EventNamespace"]
            found.append((prefix + (m.group(2) or m.group(1)), m.group(1), events))
    return found


def event_names(root):
    """{(class, constant): name} as the GUI's sources define them, and the (class, constant) fired on the System."""
    names, on_system = {}, set()
    for source in (root / "src/gui").rglob("*.cpp"):
        text = source.read_text()
        defined = re.findall(r'const String (\w+)::(Event\w+)\("([^"]*)"\)', text)
        names.update({(cls, constant): name for cls, constant, name in defined})
        for owner, constant in re.findall(r"System::getSingleton\(\)\.fireEvent\(\s*(?:(\w+)::)?(Event\w+)", text):
            owners = [owner] if owner else [cls for cls, c, _ in defined if c == constant]
            on_system.update((cls, constant) for cls in owners if cls != "System")
    return names, on_system


# The first line of a member function's definition: "Class::name(" or "Type Class::name(", not a declaration.
MEMBER_DEFINITION = re.compile(r"^(?:[^\s/#][^\n]*?\b)?(\w+)::~?\w+\([^;]*$", re.M)
EVENT_USE = re.compile(r"\b(?:(\w+)::)?(Event\w+)\b")


def fired_events(root, names):
    """The (class, constant) of each event that a class's own member functions name, and so fire, whether or not its
    package binds the constant: a script subscribes to an event by its name."""
    fired = set()
    for source in (root / "src/gui").rglob("*.cpp"):
        text = source.read_text()
        definitions = [(m.start(), m.group(1)) for m in MEMBER_DEFINITION.finditer(text)]
        for m in EVENT_USE.finditer(text):
            owner, constant = m.groups()
            line_start = text.rfind("\n", 0, m.start()) + 1
            if text.startswith("const String ", line_start):
                continue  # the constant's own definition
            enclosing = [cls for start, cls in definitions if start < m.start()]
            cls = owner or (enclosing[-1] if enclosing else None)
            if constant != "EventNamespace" and (cls, constant) in names:
                fired.add((cls, constant))
    return fired


def main(page, root):
    sections = re.split(r"^### ", pathlib.Path(page).read_text(), flags=re.M)[1:]
    described = {}
    for section in sections:
        name, body = section.split("\n", 1)
        described[name.strip()] = body
    faults = []
    for type_name in registered_types(pathlib.Path(root)):
        body = described.get(type_name)
        if body is None:
            faults.append(f"{type_name} is not listed")
        elif not re.search(r"^\| \w+ \| ", body, re.M):
            faults.append(f"{type_name} is listed without properties")
    scripting = pathlib.Path(page).read_text().partition("\n## Script methods and events\n")[2]
    listed = {}
    for section in re.split(r"^### ", scripting, flags=re.M)[1:]:
        name, body = section.split("\n", 1)
        listed[name.strip()] = body
    names, on_system = event_names(pathlib.Path(root))
    fired = fired_events(pathlib.Path(root), names)
    for heading, cls, events in bound_classes(pathlib.Path(root)):
        body = listed.get(heading)
        if body is None:
            faults.append(f"{heading} is not listed among the script classes")
            continue
        events += sorted(constant for owner, constant in fired if owner == cls and constant not in events)
        for constant in events:
            event = names.get((cls, constant), constant)
            if f'"{event}"' not in body:
                faults.append(f"{heading} is listed without its event {event}")
            elif (cls, constant) in on_system and not re.search(rf'^Fires on the System: .*"{event}"', body, re.M):
                faults.append(f"{heading} does not say that {event} is fired on the System")
    if '"Clicked"' not in listed.get("Gui.PushButton", ""):
        faults.append("PushButton is listed without its event")
    for fault in faults:
        print(f"check.py: {fault}")
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("page", metavar="VOCABULARY.md", help="the page that it checks")
    parser.add_argument("root", metavar="SOURCE_DIR", help="the checkout")
    options = parser.parse_args()
    main(options.page, options.root)
