"""Generates the part of DefaultLook that is not in data/ui/.

usage: default_look.py DATA_DIR

Writes the imageset "DefaultLook" with its picture, and the look "DefaultLook/Art", which has one imagery section for
each picture, filling the window. The imagesets that the list items ask for by name show pictures of the same
atlas.
"""

import argparse
import pathlib

import paint
from default_look_pictures import GROUPS

NAME = "DefaultLook"
ATLAS_WIDTH = 512
PICTURE_PATH = "ui/imagesets/defaultlook.png"
IMAGESET_PATH = "ui/imagesets/defaultlook.imageset"
LOOK_PATH = "ui/looknfeel/art.looknfeel"
# Imagesets that other names of pictures belong to: the hover and selection brushes of list items.
ALIASES = {
    "component": ("ListBoxItemMouseOn",),
    "component5": ("SelectionBrushLeft", "SelectionBrushMiddle", "SelectionBrushRight"),
}

PIECES = (
    ("TopLeftCorner", "TopEdge", "TopRightCorner"),
    ("LeftEdge", "Background", "RightEdge"),
    ("BottomLeftCorner", "BottomEdge", "BottomRightCorner"),
)
WHOLE_WINDOW = (
    '<Area><Dim type="Width"><UnifiedDim scale="1" type="Width"/></Dim>'
    '<Dim type="Height"><UnifiedDim scale="1" type="Height"/></Dim></Area>'
)


def images(name, picture, corner, left, top):
    """(name, x, y, width, height) of the whole picture and, for a frame, of its pieces."""

    def thirds(start, length):
        return (start, corner), (start + corner, length - 2 * corner), (start + length - corner, corner)

    yield name, left, top, picture.width, picture.height
    if corner:
        for row, (y, height) in zip(PIECES, thirds(top, picture.height)):
            for piece, (x, width) in zip(row, thirds(left, picture.width)):
                yield name + piece, x, y, width, height


def section(name, corner):
    if corner:
        kind = "FrameComponent"
        body = "".join(f'<Image type="{p}" imageset="{NAME}" image="{name}{p}"/>' for row in PIECES for p in row)
    else:
        kind = "ImageryComponent"
        body = f'<Image imageset="{NAME}" image="{name}"/><VertFormat type="Stretched"/><HorzFormat type="Stretched"/>'
    return f'<ImagerySection name="{name}"><{kind}>{WHOLE_WINDOW}{body}</{kind}></ImagerySection>\n'


def generate():
    pictures, corners = {}, {}
    for group in GROUPS:
        for name, picture, *corner in group():
            pictures[name] = picture
            corners[name] = corner[0] if corner else 0
    atlas, places = paint.pack(pictures, ATLAS_WIDTH)

    rows = "".join(
        '<Image Name="{}" XPos="{}" YPos="{}" Width="{}" Height="{}"/>\n'.format(*image)
        for name, picture in pictures.items()
        for image in images(name, picture, corners[name], *places[name])
    )
    sections = "".join(section(name, corner) for name, corner in corners.items())
    imageset = f'<Imageset Name="{NAME}" Imagefile="/{PICTURE_PATH}" ResourceGroup="absolute">\n{rows}</Imageset>\n'
    look = f'<Skin><WidgetLook name="{NAME}/Art">\n{sections}</WidgetLook></Skin>\n'
    files = {PICTURE_PATH: atlas.png(), IMAGESET_PATH: imageset.encode(), LOOK_PATH: look.encode()}
    for alias, names in ALIASES.items():
        rows = "".join(
            '<Image Name="{}" XPos="{}" YPos="{}" Width="{}" Height="{}"/>\n'.format(name, *places[name], pictures[name].width, pictures[name].height)
            for name in names
        )
        files[f"ui/imagesets/{alias}.imageset"] = (
            f'<Imageset Name="{alias}" Imagefile="/{PICTURE_PATH}" ResourceGroup="absolute">\n{rows}</Imageset>\n'
        ).encode()
    return files


def main(data_dir):
    for path, content in generate().items():
        file = pathlib.Path(data_dir, path)
        file.parent.mkdir(parents=True, exist_ok=True)
        file.write_bytes(content)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("data_dir", metavar="DATA_DIR", help="the folder that the files are written below")
    main(parser.parse_args().data_dir)
