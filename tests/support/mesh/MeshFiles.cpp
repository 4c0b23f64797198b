#include "support/mesh/MeshFiles.h"

#include "base/memory/MResBuffer.h"
#include "scene/io/MMemoryInputStream.h"
#include "support/base/MemoryStream.h"

using namespace Fennibar;

MBaseMeshPtr ReadMesh(const Bytes& file) {
    MMemoryInputStream in(MakeSafeRefCounted<MVectorResBuffer<unsigned char>>(file.begin(), file.end()));
    MBaseMeshPtr mesh;
    in << mesh;
    return mesh;
}

Bytes WriteMesh(MBaseMeshPtr mesh) {
    MemoryStream out;
    out << mesh;
    return out.Bytes();
}

NamedBytes RunMeshFormats(const std::string& script, const NamedBytes& inputs) {
    return RunFormats("from formats.mesh import *\n" + script, inputs);
}
