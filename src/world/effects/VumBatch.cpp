/*
 * Draws many copies of one animated picture, such as tiles, in batches. Rectangles are queued by
 * the grid cell of the picture they show, and Render issues one batch for each piece and occupied
 * cell. The queue survives Render, so it has to be cleared before a new set is pushed. Update
 * alone moves the animation on.
 */
#include "world/effects/VumBatch.h"

#include "world/effects/PackDrawing.h"
#include "world/effects/VumEffect.h"

namespace Zandrel {

bool VumBatch::SetAni(const std::string& name) {
    // Setting the same name again keeps the current frame instead of restarting the animation.
    if (name == mName) return true;
    const XWeakRef<XAni> pack = mEngine->GetAniManager()->GetAni(EffectPackPath(name), false);
    if (pack->GetState() == QVANISTATE_NULL) return false;
    mName = name;
    mAni = pack;
    mFrameTime = static_cast<unsigned>(pack->GetFrameTime());
    mElapsed = 0;
    mFrame = 0;
    return true;
}

/// The pack is collected while no tile is in view, and must then be loaded again.
XAni* VumBatch::Pack() {
    if (!mAni && !mName.empty()) mAni = mEngine->GetAniManager()->GetAni(EffectPackPath(mName), false);
    return mAni.get();
}

void VumBatch::PushARect(const FRECT& destination, int cell) {
    // The unsigned remainder keeps the index inside the array, for negative cells too.
    mRectsByCell[static_cast<unsigned>(cell) % mRectsByCell.size()].push_back(destination);
}

void VumBatch::ClearRects() {
    for (auto& rects : mRectsByCell) rects.clear();
}

bool VumBatch::Update(unsigned milliseconds) {
    if (!mAni || !mAni->HasFrames(QVDIR_TOP) || mFrameTime == 0) return false;
    const uint64_t elapsed = uint64_t{mElapsed} + milliseconds;
    // Keeps the remainder for the next update: with a frame time of 100, 30 ms left over plus 250
    // make 280, which is 2 frames on and 80 kept. From frame 7 of 8 that leads to frame 1.
    const uint64_t frame = static_cast<uint64_t>(mFrame) + elapsed / mFrameTime;
    mFrame = static_cast<int>(frame % static_cast<uint64_t>(mAni->GetFrameCount()));
    mElapsed = static_cast<unsigned>(elapsed % mFrameTime);
    return true;
}

void VumBatch::Render() {
    Renderer* const renderer = mEngine->GetRenderer();
    const bool empty = std::all_of(mRectsByCell.begin(), mRectsByCell.end(), [](const auto& r) { return r.empty(); });
    // Pack comes last in the test, so a collected pack is not fetched again when there is nothing
    // to draw.
    if (empty || !renderer || !Pack()) return;
    mAni.SetTick(mEngine->GetTick());

    constexpr float kCellSide = 1.0f / kGridSide;
    // Has to outlive the loops: its destructor puts the previous render effect back.
    const PackDrawing drawing(*mEngine, mAni);
    for (const XAni::XPic& piece : mAni->GetPieces(QVDIR_TOP, mFrame)) {
        for (unsigned cell = 0; cell < mRectsByCell.size(); ++cell) {
            const std::vector<FRECT>& rects = mRectsByCell[cell];
            if (rects.empty() || piece.GetHandle() == 0) continue;
            const FPOINT corner(static_cast<float>(cell % kGridSide), static_cast<float>(cell / kGridSide));
            // The source is a fraction of the picture: with a grid side of 4, cell 6 is column 2,
            // row 1, and starts at 0.5, 0.25.
            const FRECT source = FRECT(0, 0, kCellSide, kCellSide) + corner * kCellSide;
            renderer->DrawBatchPicture({.handle = piece.GetHandle(),
                                        .pRect = rects.data(),
                                        .rectCount = static_cast<int>(rects.size()),
                                        .blend = mAni->GetBlend(),
                                        .pSrcrect = &source});
        }
    }
}

}  // namespace Zandrel
