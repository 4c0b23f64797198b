// Any bytes as an effect asset file, of every element kind that the library has so far. What reads must write, and
// read and write again to the same bytes.

#include <cstdlib>

#include "base/log/MAssert.h"
#include "base/memory/MResBuffer.h"
#include "base/stream/MIOException.h"
#include "fx/asset/MAssetGroupData.h"
#include "fx/kinds/EffectKinds.h"
#include "mesh/animation/MAnimDataTSR.h"
#include "mesh/animation/MLightAnimation.h"
#include "scene/io/MMemoryInputStream.h"
#include "scene/material/MMaterialAnimation.h"
#include "support/base/MemoryStream.h"

using namespace Fennibar;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Written(MAssetDataPtr asset) {
    MemoryStream out;
    out << asset;
    return out.Bytes();
}

MAssetDataPtr Read(const unsigned char* data, size_t size) {
    MMemoryInputStream in(MakeSafeRefCounted<MVectorResBuffer<unsigned char>>(data, data + size));
    MAssetDataPtr asset;
    in << asset;
    return asset;
}

bool Register() {
    RegisterEffectAssetData();
    RegisterEffectKinds();
    RegisterMaterialAnimationData();
    RegisterTSRAnimationData();
    RegisterLightAnimationData();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = Register();
    (void)registered;
    MAssetDataPtr asset;
    try {
        asset = Read(data, size);
    } catch (const MAssertException&) {
        return 0;
    } catch (const MIOException&) {
        return 0;
    }
    const Bytes first = Written(asset);
    const Bytes second = Written(Read(first.data(), first.size()));
    if (first != second) std::abort();
    return 0;
}
