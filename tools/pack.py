#!/usr/bin/env python3
"""Packs a game for the host, or for a device.

usage: pack.py [--zip] [--engine DIR] [--with DIR]... SOURCE OUT

SOURCE holds the game:
  scripts/   the Lua scripts, "init.lua" first; they are read below /video and stored scrambled
  layouts/   the GUI layouts, read below /ui/layouts
  data/      everything else, by virtual path: data/ui/imagesets/hero.png is /ui/imagesets/hero.png
Each --with DIR adds a folder laid out as data/ is, such as one that a script of the game's generates.

The engine's own files are added first, so a game's file of the same path replaces them: data/ of this checkout and
the generated fonts and default look of --engine (default: build/release/data, made by the build).

Without --zip, OUT is a game directory: each top folder of the virtual paths becomes one package OUT/artres/TOP.pfs,
and OUT/artres/cfg/mount_android.lmx mounts it at /TOP. With --zip, OUT is one zip laid out as an application's
package: the same files below assets/artres/, mounted from /pkg; run it with the host's --apk.
"""

import argparse
import collections
import io
import pathlib
import sys
import zipfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
ALREADY_COMPRESSED = (".png", ".jpg", ".pfs")
SCRAMBLED_TAG = b"ECYT"
MOUNT_FILE = "cfg/mount_android.lmx"

# What the engine and the default look read at start-up, whichever game runs.
MATERIALS = ["2dcommon", "2dhsv", "2deffect", "pos_color", "uicommon", "font"]
REQUIRED = [("the start-up script", "/video/init.lua"), ("the scheme", "/ui/schemes/defaultlook.scheme")] + [
    ("a material", f"/shader/matl/{name}.xml") for name in MATERIALS
]


class Missing(Exception):
    pass


def read_folder(folder, mount_point=""):
    return {
        f"{mount_point}/{path.relative_to(folder).as_posix()}": path.read_bytes()
        for path in sorted(pathlib.Path(folder).rglob("*"))
        if path.is_file()
    }


def scramble(data):
    return SCRAMBLED_TAG + data.translate(bytes(range(255, -1, -1)))


def gather(source, engine, more=()):
    """Every file of the game, by virtual path."""
    source = pathlib.Path(source)
    files = read_folder(ROOT / "data") | read_folder(engine)
    files |= read_folder(source / "data") | read_folder(source / "layouts", "/ui/layouts")
    files |= {path: scramble(text) for path, text in read_folder(source / "scripts", "/video").items()}
    for folder in more:
        files |= read_folder(folder)
    return {path.lower(): data for path, data in files.items()}


def check(files):
    """Raises Missing, naming the first file that start-up needs and the game lacks."""
    for path in files:
        if path.count("/") < 2:
            raise Missing(f"{path} lies in no folder, and each top folder is a package: move it into one")
    for what, path in REQUIRED:
        if path not in files:
            raise Missing(f"{what} {path} is missing")
    for path, data in sorted(files.items()):
        if path.startswith("/ui/fonts/") and path.endswith(".font"):
            font = data.decode("utf-8", "replace").split('Filename="', 1)[-1].split('"', 1)[0]
            if f"/ui/fonts/{font.lower()}" not in files:
                raise Missing(f"the font file /ui/fonts/{font} of {path} is missing (build the target generated-data)")


def package(entries):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as archive:
        for name, data in sorted(entries.items()):
            # A stored entry is read straight from the package's mapping, without a copy.
            method = zipfile.ZIP_STORED if name.endswith(ALREADY_COMPRESSED) else zipfile.ZIP_DEFLATED
            archive.writestr(zipfile.ZipInfo(name), data, method)
    return out.getvalue()


def artres(files, device_root):
    """The files of artres/: one package for each top folder, and the mount file."""
    packages = collections.defaultdict(dict)
    for path, data in files.items():
        top, name = path.lstrip("/").split("/", 1)
        packages[top][name] = data
    mounts = "".join(f'    <mount device="{device_root}/{top}" dir="/{top}"/>\n' for top in sorted(packages))
    out = {f"{top}.pfs": package(entries) for top, entries in packages.items()}
    out[MOUNT_FILE] = f"<mounts>\n{mounts}</mounts>\n".encode()
    return out


def write_directory(files, out):
    folder = pathlib.Path(out) / "artres"
    for old in folder.glob("*.pfs"):
        old.unlink()
    for name, data in artres(files, "/ext").items():
        (folder / name).parent.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(data)


def write_zip(files, out):
    pathlib.Path(out).parent.mkdir(parents=True, exist_ok=True)
    with zipfile.ZipFile(out, "w") as archive:
        for name, data in sorted(artres(files, "/pkg/assets/artres").items()):
            method = zipfile.ZIP_STORED if name.endswith(ALREADY_COMPRESSED) else zipfile.ZIP_DEFLATED
            archive.writestr(zipfile.ZipInfo(f"assets/artres/{name}"), data, method)


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("source")
    parser.add_argument("out")
    parser.add_argument("--zip", action="store_true", help="write one zip laid out as an application's package")
    parser.add_argument("--engine", default=ROOT / "build/release/data", help="the build's generated data/")
    parser.add_argument("--with", dest="more", action="append", default=[], help="a further folder laid out as data/")
    options = parser.parse_args(arguments)

    files = gather(options.source, options.engine, options.more)
    try:
        check(files)
    except Missing as missing:
        sys.exit(f"pack.py: {options.source}: {missing}")
    (write_zip if options.zip else write_directory)(files, options.out)


if __name__ == "__main__":
    main(sys.argv[1:])
