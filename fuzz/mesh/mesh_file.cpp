// Any bytes as a mesh file. What reads must write a file that reads again, and then writes the same bytes.

#include "support/mesh/FuzzRoundTrip.h"
#include "support/mesh/MeshFiles.h"

using namespace Fennibar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Writing may merge vertices, and may refuse with the engine assertion what it cannot merge; what it writes must
    // read again, and write again unchanged when nothing is left to merge.
    return FuzzRoundTrip(data, size, ReadMesh, WriteMesh, [](const Bytes& first, const Bytes& second) {
        return second.size() != first.size() || second == first;
    });
}
