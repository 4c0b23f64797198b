"""Writes one record of each shape into the folder given: the records' own seeds, which the entry enciphers and
compresses as a server would."""
import pathlib
import runpy

runpy.run_path(str(pathlib.Path(__file__).with_name("records_seeds.py")), run_name="__main__")
