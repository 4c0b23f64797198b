/*
 * Loops one animation at a fixed place in the world and draws its current frame in a single tint.
 * Each render takes hold of the animation, works out the frame from the engine's tick, has missing
 * pictures loaded on the spot and hands the frame's pieces to the renderer. The hit test relies on
 * the frame that the last render chose.
 */
#include "world/map/ImmovableObj.h"

#include "draw/Renderer.h"
#include "engine/EngineBase.h"
#include "world/anim/AniManager.h"
#include "world/map/Coordinates.h"

namespace Zandrel {

ImmovableObj::ImmovableObj(EngineBase* engine, const std::string& pack, QVCOLOR color, float speed)
    : Entity(engine), mPath(pack + ".vum"), mColor(color), mCycleStart(engine->GetTick()) {
    FetchAni();
    // A play time of 800 at a speed of 1.5 gives a loop of 1200 ticks, so a larger speed plays
    // more slowly.
    if (mAni) mCycleTime = TruncateToInt(static_cast<float>(mAni->GetPlayTime()) * speed);
}

void ImmovableObj::FetchAni() {
    mAni = mEngine->GetAniManager()->GetAni(mPath, false);
}

bool ImmovableObj::TestPoint(const CPOINT& point, int tolerance, float alphaThreshold) {
    if (GetMouseTestMode() == QVTM_PIC_RECT) return true;
    return mAni && mAni->TestDir(mDirection) &&
           mAni->TestPoint(mDirection, mFrame, Bounded(point) - Bounded(mLocation), GetMouseTestMode(),
                           mEngine->GetRenderer(), tolerance, alphaThreshold);
}

void ImmovableObj::RenderEntity(Canvas* canvas) {
    if (!mAni || mAni->GetState() == QVANISTATE_NO_VUM) FetchAni();
    const XHardRef<XAni> ani = mAni.HardRef();
    if (!ani) return;
    // Runs before the checks below, so the loop keeps its time even while nothing can be drawn.
    AdvanceFrame(ani->GetFrameCount());
    if (!ani->TestDir(mDirection)) return;

    if (ani->GetState() == QVANISTATE_NOPICTURE) mEngine->GetAniManager()->SyncLoadAni(ani);
    // Reads the state anew, so pictures that were just loaded are drawn in the same call.
    if (ani->GetState() != QVANISTATE_PICTURE) return;
    ani.SetTick(mEngine->GetTick());
    DrawFrame(*ani, canvas);
}

/// A cycle without any time stays on its first frame.
void ImmovableObj::AdvanceFrame(int frameCount) {
    int64_t elapsed = mEngine->GetTick() - mCycleStart;
    // Restarts from the current tick, not from the end of the old loop, so a long pause is not
    // played back.
    if (elapsed > mCycleTime) {
        mCycleStart = mEngine->GetTick();
        elapsed = 0;
    }
    // With 8 frames, 600 of 1200 ticks give frame 4. At exactly 1200 the result is 8, which the
    // next line brings back to 7; its outer max turns the -1 of an empty animation into 0.
    const auto frame = mCycleTime > 0 ? static_cast<int>(elapsed * frameCount / mCycleTime) : 0;
    mFrame = std::max(0, std::min(frame, frameCount - 1));
}

void ImmovableObj::DrawFrame(const XAni& ani, Canvas* canvas) {
    const FPOINT viewOrigin = mEngine->GetViewport().LeftTop().ToFloat();
    const bool mirrored = ani.IsMirrored(mDirection);
    for (const XAni::XPic& piece : ani.GetPieces(mDirection, mFrame)) {
        if (piece.GetHandle() == 0) continue;
        FRECT rect = piece.rect.ToFloat();
        FRECT source = piece.texRect;
        if (mirrored) {
            // Mirrors about the object's location, hence before that is added: 10 to 30 becomes
            // -30 to -10. The texture's sides are swapped to match.
            rect = {-rect.right, rect.top, -rect.left, rect.bottom};
            std::swap(source.left, source.right);
        }
        rect = rect + mLocation.ToFloat();
        const FRECT screen = Scaled(rect - viewOrigin, mEngine->GetWorldScale());
        mEngine->GetRenderer()->DrawPicture({.handle = piece.GetHandle(),
                                             .pRect = &screen,
                                             .pColor = &mColor,
                                             .colorCount = 1,
                                             .blend = ani.GetBlend(),
                                             .pSrcrect = &source});
        // The canvas gets the rectangle in world pixels, without the view's origin and scale.
        if (canvas) canvas->elements.push_back({this, rect});
    }
}

}  // namespace Zandrel
