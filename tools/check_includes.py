"""Checks that no module includes one that it does not link, and that OpenGL and JNI stay in their places.

usage: check_includes.py SRC_DIR FLOOR...

Each FLOOR is MODULE=BELOW,BELOW...: a module of SRC_DIR and those that it links.
"""

import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*\$?#\s*include\s*([<"])([^>"]+)', re.MULTILINE)

# System headers, by prefix, and the only places that may include them.
CONFINED = {
    "GLES": ("render/gles2/", "runtime/CDirector", "runtime/CGLView"),
    "jni.h": ("platform/", "jni/", "script/ScriptBridge"),
}


def fault(path, quoted, header, below):
    """What is wrong with `path` including `header`, or None."""
    module = path.split("/")[0]
    target = header.split("/")[0]
    if quoted and target not in below:
        return "project headers are included by their path from src/"
    if target in below and target != module and target not in below[module]:
        return f"{module} does not link {target}"
    for prefix, places in CONFINED.items():
        if header.startswith(prefix) and not path.startswith(places):
            return "only for " + ", ".join(places)
    return None


def floor(text):
    """("module", ["below", ...]) from "module=below,..."."""
    module, equals, links = text.partition("=")
    if not module or not equals:
        raise argparse.ArgumentTypeError(f"{text!r} is not MODULE=BELOW,BELOW...")
    return module, links.split(",")


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("source_dir", metavar="SRC_DIR", type=pathlib.Path, help="the sources' folder")
    parser.add_argument("floors", metavar="FLOOR", type=floor, nargs="+", help="MODULE=BELOW,BELOW...")
    options = parser.parse_args(arguments)
    root = options.source_dir
    if not root.is_dir():
        parser.error(f"{root} is not a folder")  # else it would find nothing wrong in it
    below = dict(options.floors)
    faults = 0
    for file in sorted(root.rglob("*")):
        if file.suffix not in (".h", ".cpp", ".pkg"):
            continue
        path = file.relative_to(root).as_posix()
        for bracket, header in INCLUDE.findall(file.read_text(encoding="utf-8")):
            if reason := fault(path, bracket == '"', header, below):
                print(f"src/{path} includes {header}: {reason}")
                faults += 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
