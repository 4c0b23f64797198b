#pragma once

#include "mesh/IMBaseMesh.h"
#include "support/scene/FormatFiles.h"

/// The mesh in the bytes of a mesh file, read as the library reads files.
Fennibar::MBaseMeshPtr ReadMesh(const Bytes& file);
/// The bytes of the mesh's file as the library writes it.
Bytes WriteMesh(Fennibar::MBaseMeshPtr mesh);
/// Runs a script of the Python mesh writer (formats.mesh is imported whole) and answers what it emitted.
NamedBytes RunMeshFormats(const std::string& script, const NamedBytes& inputs = {});
