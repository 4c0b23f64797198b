// Any bytes as stored vertex data, which then has to stand being edited and written again.

#include "render/vertex/MVertexData.h"
#include "render/vertex/MVertexDeclaration.h"
#include "support/base/MemoryStream.h"

using namespace Fennibar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const auto vertices = MakeSafeRefCounted<MVertexData>();
        MemoryStream in({data, data + size});
        in << *vertices;

        MVector<MString> defines;
        MVertexDeclarationSplitter::GetDeclaration(size % 256, true, vertices->GetElements(), defines);
        vertices->OptimiseData();
        vertices->RemoveVertex(0);
        MemoryStream out;
        out << *MVertexData::SCombineVertexData({vertices, vertices})->Clone(true);
    } catch (const MAssertException&) {
    } catch (const MIOException&) {
    }
    return 0;
}
