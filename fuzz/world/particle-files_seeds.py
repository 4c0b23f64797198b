"""Writes each companion file of particle definitions, in every version, into the folder given."""
import pathlib
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from formats import binary, particles

files = [particles.parameters(blind_areas=[(0, 0, 9, 9)], block_lines=[(1, 2, 3, 4)]), particles.group([("fire", 1, 2)])]
for version in 1, 2, 3:
    files.append(particles.point_path([(1, 2), (3, 4)], version))
    files.append(particles.curved_path([((0, 0), (0, 0), (9, 9)), ((80, 0), (70, 9), (0, 0))], version=version))
files += [particles.shape_list(particles.grid(2, 1), version=version) for version in (1, 2, 3, 4)]
for index, data in enumerate(files):
    binary.write(sys.argv[1], str(index), data)
