#include <cstdlib>

#include "support/engine/LightEngine.h"
#include "world/anim/AniManager.h"
#include "world/anim/PAniPack.h"

using namespace Zandrel;

/// What loads must convert, answer its queries, and save to bytes that load and save the same again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PAniPack pack;
    if (!pack.LoadFromMem(data, static_cast<int>(size))) return 0;

    static LightEngine engine;
    XAni ani;
    AniManager(&engine).LoadAniFromPack(ani, pack, "/fuzz");
    for (int direction = -1; direction <= QVDIR_COUNT; ++direction) {
        ani.TestPoint(direction, ani.GetFrameCount() - 1, ani.GetBase().left, QVTM_POLYGON, nullptr, 0, 0);
    }

    XBuffer saved, savedAgain;
    if (!pack.SaveToMem(saved) || !pack.LoadFromMem(saved) || !pack.SaveToMem(savedAgain) || saved != savedAgain)
        std::abort();
    return 0;
}
