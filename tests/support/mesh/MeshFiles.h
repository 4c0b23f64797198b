#pragma once

#include "mesh/IMBaseMesh.h"
#include "support/scene/FormatFiles.h"

/// The mesh in the bytes of a mesh file, read as the library reads files.
Fennibar::MBaseMeshPtr ReadMesh(const Bytes& file);
/// The bytes of the mesh's file as the library writes it.
Bytes WriteMesh(Fennibar::MBaseMeshPtr mesh);
/// Runs a script of the Python mesh writer (formats.mesh is imported whole) and answers what it emitted.
NamedBytes RunMeshFormats(const std::string& script, const NamedBytes& inputs = {});

/// Python that defines column(bones, index_size=2): a column of quads, one row of two vertices a bone, the vertices of
/// row r leaning on bones r and r + 1 (weights 0.75, 0.25) of a palette that lists the ids 100 + bones - 1 - k, so that
/// palette indices and ids differ. A bone's offset moves its row to y = 0. It answers the mesh and, per triangle corner
/// in drawing order, the bytes of x, y, z and four (bone id, weight) pairs.
extern const char* const kBoneColumn;
