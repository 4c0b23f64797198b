#include "framework/game/GGlobal.h"

#include "framework/game/GGame.h"

namespace Fennibar {

GGame* GGlobal::mGame = nullptr;

bool GGlobal::Create() {
    mGame = new GGame;
    return mGame != nullptr;
}

void GGlobal::Destroy() {
    delete mGame;
    mGame = nullptr;
}

bool GGlobal::Initialize(int, const MString&, const MString&, const CVector<MString>&) {
    return true;
}

}  // namespace Fennibar
