#pragma once

#include "draw/Renderer.h"
#include "engine/EngineBase.h"
#include "world/anim/AniManager.h"

namespace Zandrel {

/// For as long as it lives, an effect's pack is ready to be drawn: its pictures are loaded, and an additive pack has
/// the renderer's render effect switched off.
class PackDrawing {
public:
    /// The engine has a renderer, and the pack exists.
    PackDrawing(EngineBase& engine, const XWeakRef<XAni>& pack)
        : mRenderer(*engine.GetRenderer()),
          mIsAdditive(pack->GetBlend() == QVTEXBM_ADDITIVE),
          mPrevious(mRenderer.GetRenderEffect()) {
        engine.GetAniManager()->SyncLoadAni(pack.HardRef());
        if (mIsAdditive) mRenderer.SelectRenderEffect(QVRE_NULL);
    }
    PackDrawing(const PackDrawing&) = delete;
    ~PackDrawing() {
        if (mIsAdditive) mRenderer.SelectRenderEffect(mPrevious);
    }

private:
    Renderer& mRenderer;
    bool mIsAdditive;
    QVRENDER_EFFECT mPrevious;
};

}  // namespace Zandrel
