// Any bytes as an effect asset file, of every element kind that the library has so far. What reads must write, and
// read and write again to the same bytes.

#include "base/memory/MResBuffer.h"
#include "fx/asset/MAssetGroupData.h"
#include "fx/kinds/EffectKinds.h"
#include "fx/particles/MAssetParticleData.h"
#include "mesh/animation/MAnimDataTSR.h"
#include "mesh/animation/MLightAnimation.h"
#include "scene/io/MMemoryInputStream.h"
#include "scene/material/MMaterialAnimation.h"
#include "support/base/MemoryStream.h"
#include "support/mesh/FuzzRoundTrip.h"

using namespace Fennibar;

namespace {

MAssetDataPtr Read(const Bytes& bytes) {
    MMemoryInputStream in(MakeSafeRefCounted<MVectorResBuffer<unsigned char>>(bytes.begin(), bytes.end()));
    MAssetDataPtr asset;
    in << asset;
    return asset;
}

Bytes Write(MAssetDataPtr asset) {
    MemoryStream out;
    out << asset;
    return out.Bytes();
}

bool Register() {
    RegisterEffectAssetData();
    RegisterEffectKinds();
    RegisterParticleAssets();
    RegisterMaterialAnimationData();
    RegisterTSRAnimationData();
    RegisterLightAnimationData();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = Register();
    (void)registered;
    return FuzzRoundTrip(data, size, Read, Write,
                         [](const Bytes& first, const Bytes& second) { return first == second; });
}
