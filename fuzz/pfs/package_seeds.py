"""Writes small packages, stored and deflated, with both families of signatures."""
import io
import pathlib
import sys
import zipfile

from files_meta_seeds import meta_file

for method in (zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", method) as package:
        package.comment = b"comment"
        package.writestr("dir/", b"")
        package.writestr("dir/a.txt", b"some text, " * 20)
        package.writestr("empty", b"")
        package.writestr("files.meta", meta_file(0x100))
    plain = buffer.getvalue()
    variant = plain.replace(b"PK\3\4", b"PFSH").replace(b"PK\1\2", b"PFSF").replace(b"PK\5\6", b"PFSD")
    pathlib.Path(sys.argv[1], f"zip{method}").write_bytes(plain)
    pathlib.Path(sys.argv[1], f"pfs{method}").write_bytes(variant + bytes(9))
