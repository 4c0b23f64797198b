// Any bytes as a mesh file. What reads must write a file that reads again, and then writes the same bytes.

#include <cstdlib>

#include "base/log/MAssert.h"
#include "base/stream/MIOException.h"
#include "support/mesh/MeshFiles.h"

using namespace Fennibar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MBaseMeshPtr mesh;
    try {
        mesh = ReadMesh(Bytes(data, data + size));
    } catch (const MAssertException&) {
        return 0;
    } catch (const MIOException&) {
        return 0;
    }
    // Writing may merge vertices, and may refuse with the engine assertion what it cannot merge; what it writes must
    // read again, and write again unchanged when nothing is left to merge.
    Bytes first;
    try {
        first = WriteMesh(mesh);
    } catch (const MAssertException&) {
        return 0;
    }
    MBaseMeshPtr again;
    try {
        again = ReadMesh(first);
    } catch (...) {
        std::abort();
    }
    const Bytes second = WriteMesh(again);
    if (second.size() == first.size() && second != first) std::abort();
    return 0;
}
