"""Checks that the layout vocabulary lists every window type, each with its properties, and that the scripts' part
lists every class that the GUI's bindings bind, with the events that it names or that its code fires: each where the
GUI fires it (on the object itself, on the System, or on another object), and each that is bound but that nothing
fires as never fired, and no event fired where nothing fires it.

usage: check.py VOCABULARY.md SOURCE_DIR

The types are read from the sources, not from the page's generator: the classes that the GUI system and the widget
factories register, and the types that the default look's scheme maps. What is fired where is read from the GUI's
sources by firing.py.
"""

import argparse
import pathlib
import re
import sys

from firing import fired_events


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


def claims(body):
    """{place as the page words it: [events]} of a class's section: "" for the object itself, "the System", "its ...",
    or a class; and "never" for those that it says nothing fires."""
    found = {}
    for line in re.sub(r"(?<=[^\n])\n(?![\n`])", " ", body).split("\n"):
        m = re.match(r"(Fires|Never fired)( on ([^:]+))?:? (.*)", line)
        if m and not line.startswith("Fires for other classes"):
            place = "never" if m.group(1) == "Never fired" else (m.group(3) or "")
            found.setdefault(re.sub(r" \(`\w+`\)$", "", place), []).extend(re.findall(r'"([^"]*)"', m.group(4)))
    return found


def place_words(place, script_names):
    """How the page names the object that an event is fired on, other than the object itself."""
    cls, getter = place
    if place == ("System", None):
        return "the System"
    if getter:
        return "its " + re.sub(r"(?<!^)([A-Z])", r" \1", getter.removeprefix("get")).lower()
    return script_names.get(cls, cls)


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
    firing = fired_events(pathlib.Path(root))
    faults += [f"cannot tell what this fires: {call}" for call in firing.unread]
    classes = bound_classes(pathlib.Path(root))
    script_names = {cls: heading for heading, cls, _ in classes}
    for heading, cls, events in classes:
        body = listed.get(heading)
        if body is None:
            faults.append(f"{heading} is not listed among the script classes")
            continue
        expected = {}
        events += sorted(constant for owner, constant in firing.fired if owner == cls and constant not in events)
        for constant in events:
            event = firing.names.get((cls, constant), constant)
            places = firing.places(cls, constant)
            if any(firing.on_itself(cls, place) for place in places):
                expected.setdefault("", set()).add(event)
            for place in places:
                if not firing.on_itself(cls, place) or place == ("System", None) and cls != "System":
                    expected.setdefault(place_words(place, script_names), set()).add(event)
            if not places:
                expected.setdefault("never", set()).add(event)
        claimed = {place: set(events) for place, events in claims(body).items()}
        where = {"": " as fired", "never": " as never fired"}
        for place in sorted(set(expected) | set(claimed)):
            for event in sorted(expected.get(place, set()) - claimed.get(place, set())):
                faults.append(f"{heading} does not list {event}{where.get(place, ' as fired on ' + place)}")
            for event in sorted(claimed.get(place, set()) - expected.get(place, set())):
                truth = [f"on {p or 'the object itself'}" for p in sorted(expected)
                         if p != "never" and event in expected[p]]
                faults.append(f"{heading} lists {event}{where.get(place, ' as fired on ' + place)}, but "
                              + (f"the GUI fires it {' and '.join(truth)}" if truth else "nothing fires it"))
    others = {(firing.names[key], script_names.get(key[0], key[0]))
              for key, places in firing.fired.items() if key[0] != "System" and ("System", None) in places}
    line = re.search(r"^Fires for other classes: (.*)", listed.get("Gui.System", ""), re.M)
    claimed = set(re.findall(r'"([^"]*)" of ([\w.]*\w)', line.group(1))) if line else set()
    faults += [f"Gui.System does not list {event} of {owner} among what it fires for other classes"
               for event, owner in sorted(others - claimed)]
    faults += [f"Gui.System lists {event} of {owner} as fired on it, but nothing fires it there"
               for event, owner in sorted(claimed - others)]
    anchors = [("Gui.PushButton", "", "Clicked"),
               ("Gui.RichEditboxEmotionComponent", "the System", "EmotionFrameChange")]
    for heading, place, event in anchors:  # the reading of the sources has not gone blind
        if event not in claims(listed.get(heading, "")).get(place, []):
            faults.append(f"{heading} is listed without its event {event}")
    for fault in faults:
        print(f"check.py: {fault}")
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("page", metavar="VOCABULARY.md", help="the page that it checks")
    parser.add_argument("root", metavar="SOURCE_DIR", help="the checkout")
    options = parser.parse_args()
    main(options.page, options.root)
