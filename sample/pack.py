"""Builds the sample game's directory.

usage: pack.py GAME_DIR GENERATED_DIR...

Files are gathered by virtual path from data/, sample/scripts/, sample/layouts/ and the generated folders. Each top
folder becomes one zip package in GAME_DIR/artres/, and "artres/cfg/mount_android.lmx" mounts them.
"""

import collections
import pathlib
import shutil
import sys
import zipfile

SAMPLE = pathlib.Path(__file__).resolve().parent
ALREADY_COMPRESSED = (".png", ".jpg")
SCRAMBLED_TAG = b"ECYT"


def read_folder(folder, mount_point=""):
    return {
        f"{mount_point}/{path.relative_to(folder).as_posix()}": path.read_bytes()
        for path in sorted(folder.rglob("*"))
        if path.is_file()
    }


def scramble(data):
    return SCRAMBLED_TAG + data.translate(bytes(range(255, -1, -1)))


def gather(generated_dirs):
    """Every file of the game, by virtual path."""
    files = read_folder(SAMPLE.parent / "data") | read_folder(SAMPLE / "layouts", "/ui/layouts")
    files |= {path: scramble(source) for path, source in read_folder(SAMPLE / "scripts", "/video").items()}
    for folder in generated_dirs:
        files |= read_folder(pathlib.Path(folder))
    return files


def write_package(path, entries):
    with zipfile.ZipFile(path, "w") as package:
        for name, data in sorted(entries.items()):
            # A stored entry is read straight from the package's mapping, without a copy.
            method = zipfile.ZIP_STORED if name.endswith(ALREADY_COMPRESSED) else zipfile.ZIP_DEFLATED
            package.writestr(zipfile.ZipInfo(name), data, method)


def main(game_dir, *generated_dirs):
    packages = collections.defaultdict(dict)
    for path, data in gather(generated_dirs).items():
        top, name = path.lower().lstrip("/").split("/", 1)
        packages[top][name] = data

    artres = pathlib.Path(game_dir) / "artres"
    shutil.rmtree(artres, ignore_errors=True)
    (artres / "cfg").mkdir(parents=True)
    for top, entries in packages.items():
        write_package(artres / f"{top}.pfs", entries)

    mounts = "".join(f'    <mount device="/ext/{top}" dir="/{top}"/>\n' for top in sorted(packages))
    (artres / "cfg/mount_android.lmx").write_text(f"<mounts>\n{mounts}</mounts>\n")


if __name__ == "__main__":
    main(*sys.argv[1:])
