/*
 * Offers the same bytes to four file formats in turn; each that loads them has to survive a round
 * trip.
 */
#include <cstdlib>

#include "world/particles/ParticleFiles.h"

using namespace Zandrel;

namespace {

/// What loads must save to bytes that load, and save the same again.
template <class Object>
Object LoadAndSave(const uint8_t* data, size_t size) {
    Object object;
    if (!object.LoadFromMem(data, static_cast<int>(size))) return {};
    XBuffer first;
    XBuffer second;
    if (!object.SaveToMem(first) || !object.LoadFromMem(first) || !object.SaveToMem(second) || first != second)
        std::abort();
    return object;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Refused bytes come back as a default object, so Sample runs on that too.
    LoadAndSave<CPslPathObject>(data, size).Sample(CPslPathObject::kCoarseSpacing);
    LoadAndSave<PSVertexsObject>(data, size);
    LoadAndSave<CPsParamObject>(data, size);
    LoadAndSave<pslgroupobject>(data, size);
    return 0;
}
