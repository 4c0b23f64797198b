/*
 * Tints the world for the night and draws a mask picture, the maze grid and coloured maze cells
 * over it, as the configuration allows. SetNightEffect selects a shader effect that
 * RenderNightEffectByShader later replaces with the null effect, so what is to be tinted must be
 * drawn between the two. Mask and maze start from the camera's viewport and reach the screen
 * through ToScreen.
 */
#include <cmath>

#include "engine/EngineBase.h"
#include "engine/settings/ConfigManager.h"
#include "world/Scene.h"
#include "world/map/Map.h"
#include "world/map/format/PMap.h"
#include "world/sprites/ISprite.h"
#include "world/view/WorldRenderer.h"

namespace Zandrel {
namespace {

constexpr QVCOLOR kMazeGridColor = 0x3F00FFFF;

/// A cell takes the first colour all of whose bits it has.
constexpr struct QVMazeColor {
    int bits;
    QVCOLOR color;
} kMazeColors[] = {{3, 0x3FFF0000}, {1, 0x3F04FD16}};

// The alpha goes into the alpha channel of white, or into all four channels for
// QVTEXBM_MUTIPLY_ALPHA. Other modes get opaque white and ignore it.
QVCOLOR MaskColor(int blend, uint8_t alpha) {
    switch (blend) {
        case QVTEXBM_MODULATE:
        case QVTEXBM_ADDITIVE_ALPHA:
        case QVTEXBM_MODULATE2X: return kOpaqueWhite.WithAlpha(alpha);
        case QVTEXBM_MUTIPLY_ALPHA: return {alpha, alpha, alpha, alpha};
        default: return kOpaqueWhite;
    }
}

}  // namespace

QVRENDER_EFFECT WorldRenderer::GetNightEffect() const {
    return mScene.map && (mScene.map->GetFlags() & PMap::kSecondNightEffect) ? QVRE_COLORBALANCE_2 : QVRE_COLORBALANCE;
}

// The world never has a night render target, so that variant of the effect has nothing to push, pop or draw.
void WorldRenderer::SetNightEffect(bool battle) {
    const ConfigManager& config = *mEngine->GetConfigManager();
    if (!mRenderer || !config.IsRenderNightEffectByShader() || config.IsRenderNightEffectWithRenderTarget()) return;

    QVColorBalanceParam balance =
        mScene.map ? mScene.map->GetTimeEffects().At(mScene.timeOfDay) : QVColorBalanceParam();
    const ISprite* const hero = mScene.camera.GetAttached();
    // The light follows the sprite that the camera is attached to, measured from the view's top
    // left corner. In battle, or without such a sprite, the position from the time effects stays.
    if (hero && !battle) balance.lightPosition = hero->GetLocation() - mScene.camera.GetViewport().LeftTop();
    mRenderer->SelectRenderEffect(GetNightEffect());
    mRenderer->SetShaderParam(GetNightEffect(), &balance);
}

void WorldRenderer::RenderNightEffectByShader() {
    if (mEngine->GetConfigManager()->IsRenderNightEffectByShader()) mRenderer->SelectRenderEffect(QVRE_NULL);
}

void WorldRenderer::RenderMaskPicture() {
    if (!mScene.map || !mEngine->GetConfigManager()->IsEnableMaskPic()) return;
    const SubMap::PMask::Shown mask = mScene.map->GetMasks().At(mScene.timeOfDay);
    // Cheap to repeat: the picture is loaded anew only when the path differs from the last one.
    mMask.Load(mask.picture);

    const FRECT view = mScene.camera.GetViewport().ToFloat();
    const FPOINT size = mScene.map->GetSize().ToFloat();
    const FRECT screen = ToScreen(view);
    // The mask spans the whole map, so a view from 1000 to 1800 on a map 4000 wide shows 0.25 to
    // 0.45 of it.
    const FRECT source{view.left / size.x, view.top / size.y, view.right / size.x, view.bottom / size.y};
    const QVCOLOR color = MaskColor(mask.blend, mask.alpha);
    // The mode is a plain int, so its range is checked before the cast.
    const auto blend =
        mask.blend >= 0 && mask.blend < QVTEXBM_COUNT ? QVTEXTURE_BLENDMODE(mask.blend) : QVTEXBM_DEFAULT;
    mRenderer->DrawPicture({.handle = mMask.GetHandle(),
                            .pRect = &screen,
                            .pColor = &color,
                            .colorCount = 1,
                            .blend = blend,
                            .pSrcrect = &source});
}

void WorldRenderer::RenderMaze() {
    const ConfigManager& config = *mEngine->GetConfigManager();
    const FPOINT cell{MapMaze::kCellSize * config.GetLogicToWorldScaleX(), MapMaze::kCellSize};
    // Cells narrower than 1 are refused before the divisions below; the negated test refuses NaN
    // as well.
    if ((!config.IsShowMazeGrid() && config.GetMazeMask() == 0) || !(cell.x >= 1)) return;

    const FRECT view = mScene.camera.GetViewport().ToFloat();
    // Rounded outward so that cells partly in view count: with cells 20 wide, a view from 50 to
    // 130 gives 2 to 7, the end excluded.
    const CRECT cells{TruncateToInt(std::floor(view.left / cell.x)), TruncateToInt(std::floor(view.top / cell.y)),
                      TruncateToInt(std::ceil(view.right / cell.x)), TruncateToInt(std::ceil(view.bottom / cell.y))};
    const auto add = [&](const CRECT& span) {
        const FRECT r = span.ToFloat();
        mBatch.push_back(ToScreen({r.left * cell.x, r.top * cell.y, r.right * cell.x, r.bottom * cell.y}));
    };

    if (config.IsShowMazeGrid()) {
        mBatch.clear();
        for (int x = cells.left; x < cells.right; ++x) add({x, cells.top, x, cells.bottom});
        for (int y = cells.top; y < cells.bottom; ++y) add({cells.left, y, cells.right, y});
        mRenderer->DrawLine(mBatch.data(), static_cast<int>(mBatch.size()), kMazeGridColor);
    }
    if (config.GetMazeMask() == 0) return;

    const auto colorOf = [&](int x, int y) {
        const int value = mScene.map ? mScene.map->GetMaze().getMask(x, y) : -1;
        // The entry for 3 must stand before the one for 1, since 3 has bit 1 too; a value of 2
        // matches neither. The -1 used without a map has all bits set and takes the first colour.
        return std::find_if(std::begin(kMazeColors), std::end(kMazeColors),
                            [&](const QVMazeColor& entry) { return (value & entry.bits) == entry.bits; });
    };
    // A batch is drawn in one colour, so the cells are walked once per entry. A cell without a
    // colour yields the end pointer, which equals no entry's address.
    for (const QVMazeColor& entry : kMazeColors) {
        mBatch.clear();
        for (int y = cells.top; y < cells.bottom; ++y) {
            for (int x = cells.left; x < cells.right; ++x) {
                if (colorOf(x, y) == &entry) add({x, y, x + 1, y + 1});
            }
        }
        mRenderer->DrawBox(mBatch.data(), static_cast<int>(mBatch.size()), entry.color, QVFM_SOLIDFILL);
    }
}

}  // namespace Zandrel
