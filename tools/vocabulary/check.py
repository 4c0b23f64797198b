"""Checks that the layout vocabulary lists every window type, each with its properties, and that the scripts' part
names the methods and events of the classes that the bindings bind.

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
    packages = "".join(p.read_text() for p in (pathlib.Path(root) / "src/bindings/gui").glob("*.pkg"))
    bound = set(re.findall(r"^class (\w+)", packages, re.M))
    for type_name in registered_types(pathlib.Path(root)):
        cls = type_name.removeprefix("Gui/")
        if cls in bound and f"### Gui.{cls}\n" not in scripting:
            faults.append(f"the methods and events of {cls} are not listed")
    if '"Clicked"' not in scripting.partition("### Gui.PushButton\n")[2].partition("###")[0]:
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
