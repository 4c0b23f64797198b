"""Writes one small document, in each encoding, into the folder named on the command line."""
import pathlib
import sys

DOCUMENT = """<?xml version="1.0"?><!DOCTYPE r>
<r a="1" b="&lt;é中😀&amp;">
    <!-- a <comment> --><e/><e x="2.5" /><t>text &quot;</t><r><![CDATA[raw]]></r>
</r>"""

for encoding in "utf-8", "utf-16-le", "utf-16-be":
    pathlib.Path(sys.argv[1], encoding).write_bytes(("\ufeff" + DOCUMENT).encode(encoding))
pathlib.Path(sys.argv[1], "unmarked").write_bytes(DOCUMENT.encode())
