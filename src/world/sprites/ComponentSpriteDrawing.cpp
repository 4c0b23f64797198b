// What a ComponentSprite looks like: drawing, bounds and hit tests.
#include <bit>
#include <cmath>
#include <span>

#include "draw/Renderer.h"
#include "engine/EngineBase.h"
#include "engine/geometry/RectTopologyList.h"
#include "engine/settings/ConfigManager.h"
#include "world/sprites/Component.h"
#include "world/sprites/ComponentSprite.h"
#include "world/sprites/SpriteManager.h"

namespace Zandrel {

namespace {

/// Inside out, so that the first rectangle added replaces it.
constexpr FRECT kNoBounds(2147483648.0f, 2147483648.0f, -2147483648.0f, -2147483648.0f);

/// Effect layers are drawn at twice the size of their pieces.
constexpr float kEffectLayerScale = 2;

void Grow(FRECT& bounds, const FRECT& by) {
    bounds = {std::min(bounds.left, by.left), std::min(bounds.top, by.top), std::max(bounds.right, by.right),
              std::max(bounds.bottom, by.bottom)};
}

/// A piece's rectangle, relative to the anchor, as it is shown.
FRECT Shape(const XAni::XPic& piece, bool mirrored, float scale) {
    // Mirroring negates and swaps the sides, so left stays below right: -10 to 30 becomes -30 to
    // 10, and at scale 2 it is -60 to 20.
    const FRECT r = piece.rect.ToFloat();
    return {(mirrored ? -r.right : r.left) * scale, r.top * scale, (mirrored ? -r.left : r.right) * scale,
            r.bottom * scale};
}

/// Saturating, since locations come from the scripts and offsets from files.
CPOINT Shift(const CPOINT& point, double x, double y) {
    return {TruncateToInt(point.x + x), TruncateToInt(point.y + y)};
}

bool AreEffectLayersBehind(QVDIRECTION direction) {
    // This depends on the order of the enum: besides QVDIR_TOP, every value from QVDIR_BOTTOMLEFT
    // upwards counts.
    return direction == QVDIR_TOP || direction >= QVDIR_BOTTOMLEFT;
}

}  // namespace

/// One frame of the shown action in one direction: which pictures, and in which layers.
struct ComponentSprite::Pose {
    QVDIRECTION direction;
    // Borrowed from the action or from the shown slot, so a pose must not be kept across a change
    // of action.
    const std::string* animation;
    int frame;  ///< Within that animation.
    // These point into mLayers, which SetModel rebuilds; only the first count entries are set.
    std::array<const Layer*, Action::kMaxOrder> order{};
    size_t count = 0;

    /// Those that wear something and take part, back to front.
    std::span<const Layer* const> GetLayers() const { return {order.data(), count}; }
};

/// What the layers of one drawing share.
struct ComponentSprite::Pass {
    bool sync;
    // May be null, in which case no elements are recorded.
    Canvas* canvas;
    FPOINT origin;  ///< The feet on the screen.
    // Stays 1 for a sprite placed in screen coordinates, which the world's zoom does not touch.
    float screenScale;
    float alpha;  ///< From 0 to 255.
    FRECT bounds = kNoBounds;
};

ComponentSprite::Pose ComponentSprite::GetPose(int frame, QVDIRECTION direction) const {
    const ActionSlot& shown = Shown();
    const Action& action = *shown.action;
    // An action made of links takes both the animation and the frame within it from its frame's
    // link; any other uses the frame number as it is. The shown action must not be null.
    Pose pose = action.IsInd() ? Pose{direction, &action.GetLinkName(frame), action.GetLineFrame(frame)}
                               : Pose{direction, &shown.name, frame};

    int order[Action::kMaxOrder];
    // The order array has room for kMaxOrder places, so a model with more layers is cut off there.
    const int places = std::min(static_cast<int>(mLayers.size()), Action::kMaxOrder);
    action.GetFrameOrder(frame, direction, order, places);
    for (const int layer : std::span(order, static_cast<size_t>(places))) {
        // GetActor also turns down a layer number outside the model. With five places of which two
        // are bare, count ends at 3.
        if (GetActor(action, layer)) pose.order[pose.count++] = &mLayers[layer];
    }
    return pose;
}

/// While animations have only their first pictures, the first frame stands in for the wanted one.
ComponentSprite::Pose ComponentSprite::ChoosePoseWhileLoading(const Pose& wanted) {
    bool loading = false;
    bool baseOnly = false;
    bool hasDirection = true;
    for (const Layer* layer : wanted.GetLayers()) {
        // Asking asynchronously keeps drawing from waiting for a file.
        const XWeakRef<XAni> ani = layer->component->GetAni(mModelName, *wanted.animation, true);
        const QVANI_STATE state = ani->GetState();
        loading |= state == QVANISTATE_NO_VUM || state == QVANISTATE_NOPICTURE;
        if (state != QVANISTATE_BASE_PIC) continue;
        baseOnly = true;
        // One piece without a picture handle in frame 0 is enough to give up the wanted direction
        // for all layers, so that they keep facing the same way.
        for (const XAni::XPic& piece : ani->GetPieces(wanted.direction, 0)) hasDirection &= piece.GetHandle() != 0;
    }

    // The same choice as Shown makes, but modifiable.
    ActionSlot& shown = mCurrent.action ? mCurrent : mDefault;
    if (loading) {
        // The exchange starts the prefetch once, when something is first found missing, and not
        // again at each drawing. The wanted pose is still returned, and layers without pictures
        // are left out as they are drawn.
        if (!std::exchange(shown.prefetching, true)) {
            PrefetchAction(mCurrent.action ? mCurrentActionName : mDefaultActionName);
        }
    } else if (shown.prefetching && baseOnly) {
        // The number of the lowest set bit is the first direction the action has: a mask of binary
        // 10100 gives 2.
        const int first = std::countr_zero(static_cast<unsigned>(shown.action->GetDirMask()));
        return GetPose(0, hasDirection ? wanted.direction : static_cast<QVDIRECTION>(first));
    } else {
        // With the flag down, later drawings keep to the wanted pose until something is missing
        // again.
        shown.prefetching = false;
    }
    return wanted;
}

void ComponentSprite::RenderSprite(bool sync, Canvas* canvas, FRECT* bounds, bool translucent) {
    // Set before any return, so a sprite that draws nothing hands back the inside-out rectangle
    // rather than an old one.
    if (bounds) *bounds = kNoBounds;
    const QVDIRECTION direction = GetDirection();
    // An action that lacks the current direction is not drawn at all.
    if (!mDefault.action || !Shown().action->TestDir(direction)) return;

    Pass pass{sync, canvas, GetLocation().ToFloat(), 1, static_cast<float>(GetAlpha())};
    if (!GetScreenCoord()) {
        pass.screenScale = mEngine->GetWorldScale();
        // A sprite at 500, 300 with the viewport's corner at 400, 200 and a zoom of 2 lands at
        // 200, 200.
        pass.origin = (pass.origin - mEngine->GetViewport().LeftTop().ToFloat()) * pass.screenScale;
    }
    if (translucent) pass.alpha *= mEngine->GetConfigManager()->GetMaskAlpha();

    const Pose pose = GetPose(mFrame, direction);
    // Only an asynchronous action may be shown in a substitute pose.
    RenderLayers(Shown().async ? ChoosePoseWhileLoading(pose) : pose, pass);
    if (bounds) *bounds = pass.bounds;
}

void ComponentSprite::RenderLayers(const Pose& pose, Pass& pass) {
    const Layer* frontEffect = nullptr;
    for (const Layer* layer : pose.GetLayers()) {
        if (!layer->isEffect) continue;
        // Effects behind the figure are drawn before its other layers. One in front is put off to
        // the end, because its additive blending brightens what is already there.
        if (AreEffectLayersBehind(pose.direction)) {
            RenderALayer(*layer, pose, pass);
        } else {
            frontEffect = layer;
        }
    }
    for (const Layer* layer : pose.GetLayers()) {
        if (!layer->isEffect) RenderALayer(*layer, pose, pass);
    }
    if (frontEffect) RenderALayer(*frontEffect, pose, pass);
}

/// Empty while the animation has no pictures.
XHardRef<XAni> ComponentSprite::GetDrawableAni(Component& component, const std::string& name, bool sync) const {
    // The hard reference keeps the animation alive while its pieces are in use, even if no action
    // holds it.
    const XHardRef<XAni> ani = component.GetAni(mModelName, name, !sync).HardRef();
    ani.SetTick(mEngine->GetTick());
    if (sync) mEngine->GetAniManager()->SyncLoadAni(ani);
    // Relies on the enum's order: the first pictures and every state above them can be drawn.
    return ani->GetState() >= QVANISTATE_BASE_PIC ? ani : XHardRef<XAni>();
}

float ComponentSprite::GetEffectAlpha() const {
    const unsigned phase = mEngine->GetTick() % (2 * kPulseRise);
    // A triangle wave of 800 ms: at phase 100 the factor is 100, at 500 it is min(500, 300) = 300.
    // With a minimum of 0.1 and a step of 0.001, the latter gives 0.4.
    return mMinEffectAlpha + static_cast<float>(std::min(phase, 2 * kPulseRise - phase)) * mEffectAlphaStep;
}

void ComponentSprite::RenderALayer(const Layer& layer, const Pose& pose, Pass& pass) {
    const XHardRef<XAni> ani = GetDrawableAni(*layer.component, *pose.animation, pass.sync);
    if (!ani) return;

    DrawPictureParam draw{.colorCount = 1};
    float scale = GetScale() * pass.screenScale;
    float alpha = pass.alpha;
    if (layer.isEffect) {
        scale *= kEffectLayerScale;
        // The pulse multiplies the sprite's own alpha: 200 at a pulse of 0.4 gives 80.
        alpha *= GetEffectAlpha();
        draw.blend = QVTEXBM_ADDITIVE_ALPHA;
    } else {
        draw.blend = IsHighlight() ? QVTEXBM_MODULATE2X : QVTEXBM_DEFAULT;
        draw.bUseHsv = layer.dye;
    }
    // The factors may take the product past 255, and the narrow type would wrap without the clamp:
    // 300 becomes 255, not 44.
    const auto opacity = static_cast<uint8_t>(std::clamp(TruncateToInt(alpha), 0, 255));
    // The rider rises by the mount's height as the mount is drawn, zoomed with the world.
    const float lift = layer.isMount ? 0 : static_cast<float>(mHorseHeight) * GetScale() * pass.screenScale;
    const FPOINT origin = pass.origin - FPOINT(0, lift);
    const bool mirrored = ani->IsMirrored(pose.direction);

    const std::span<const XAni::XPic> pieces = ani->GetPieces(pose.direction, pose.frame);
    for (const XAni::XPic& piece : pieces) {
        const FRECT rect = Shape(piece, mirrored, scale) + origin;
        // Only the last piece takes the layer's colour; the others stay white. Comparing addresses
        // works because the loop goes by reference. The colour's own alpha is replaced by the
        // opacity.
        const QVCOLOR color = (&piece == &pieces.back() ? layer.color : kOpaqueWhite).WithAlpha(opacity);
        FRECT source = piece.texRect;
        // Shape has flipped where the piece lies; this flips the picture within it. Mirroring
        // needs both.
        if (mirrored) std::swap(source.left, source.right);
        draw.handle = piece.GetHandle();
        // The parameters point to locals of this round, so they must be set anew for each piece.
        draw.pRect = &rect;
        draw.pColor = &color;
        draw.pSrcrect = &source;
        mEngine->GetRenderer()->DrawPicture(draw);

        Grow(pass.bounds, rect);
        if (pass.canvas) {
            const FPOINT anchor = GetLocation().ToFloat() + FPOINT(0.5f, 0.5f);
            // Elements lie in world coordinates at the sprite's own scale, while pass.bounds is in
            // screen coordinates with the zoom.
            pass.canvas->elements.push_back({this, Shape(piece, mirrored, GetScale()) + anchor});
        }
    }
}

bool ComponentSprite::TestViewport(const CRECT& viewport) {
    const CPOINT location = GetLocation();
    // The feet alone are enough, so a sprite without an action can still count as visible.
    if (viewport.PtInRect(location)) return true;
    if (!Shown().action) return false;
    const CRECT box = Shown().action->GetBoundingBox(GetDirection());
    // With the feet at 100, 100, a box from -40, -120 to 40, 10 covers 60, -20 to 140, 110.
    const CPOINT from = Shift(location, box.left, box.top);
    const CPOINT to = Shift(location, box.right, box.bottom);
    return viewport.IsCross({from.x, from.y, to.x, to.y});
}

bool ComponentSprite::TestPoint(const CPOINT& point, int tolerance, float alphaThreshold) {
    if (GetMouseTestMode() == QVTM_PIC_RECT) return true;
    if (!Shown().action || !Shown().action->TestDir(GetDirection())) return false;

    // A point of the world, where the pieces lie at the sprite's own scale whatever the zoom.
    const FPOINT exact = (point.ToFloat() - GetLocation().ToFloat()) / GetScale();
    // Rounding comes before the conversion, which would otherwise cut towards zero: 12.7 becomes
    // 13 and -0.6 becomes -1.
    const CPOINT local(TruncateToInt(std::round(exact.x)), TruncateToInt(std::round(exact.y)));
    const Pose pose = GetPose(mFrame, GetDirection());
    for (const Layer* layer : pose.GetLayers()) {
        // Glowing effects reach beyond the figure and do not count as part of it.
        if (layer->isEffect) continue;
        // The test does not wait for loading, so a layer without pictures cannot be hit.
        const XHardRef<XAni> ani = GetDrawableAni(*layer->component, *pose.animation, false);
        if (ani && ani->TestPoint(pose.direction, pose.frame, local, GetMouseTestMode(), mEngine->GetRenderer(),
                                  tolerance, alphaThreshold)) {
            return true;
        }
    }
    return false;
}

CPOINT ComponentSprite::GetSize() {
    if (!Shown().action) return {};
    // Measuring frame 0 keeps the size from changing as the action plays. The sprite's scale is
    // left out as well.
    const Pose pose = GetPose(0, GetDirection());
    FRECT bounds = kNoBounds;
    for (const Layer* layer : pose.GetLayers()) {
        const XWeakRef<XAni> ani = layer->component->GetAni(mModelName, *pose.animation, true);
        for (const XAni::XPic& piece : ani->GetPieces(pose.direction, pose.frame)) {
            Grow(bounds, Shape(piece, ani->IsMirrored(pose.direction), 1));
        }
    }
    // Bounds still untouched mean that no piece was found, and their inside-out width must not get
    // out. Pieces from -20 to 30 and from 10 to 45 give a width of 65.
    return bounds == kNoBounds ? CPOINT() : CPOINT(TruncateToInt(bounds.Width()), TruncateToInt(bounds.Height()));
}

void ComponentSprite::GetBase(SortBaseRectType& base) const {
    // How far the image is taken to reach from the feet.
    constexpr int kAbove = 500;
    constexpr int kBelow = 100;
    const CPOINT location = GetLocation();
    const QVBase line = Manager().GetBase(mModelName);
    // Moves an end of the model's base line to the sprite's place, then converts it to the diamond
    // grid on which base.base is given.
    const auto onGround = [&](const CPOINT& end) {
        const CPOINT at = Shift(location, end.x, end.y);
        CPOINT corner;
        TransToDiamondRadix(at.x, at.y, corner);
        return corner;
    };

    const CPOINT first = onGround(line.left);
    const CPOINT second = onGround(line.right);
    // The left end supplies the first and last values, the right end the two between.
    base.base = {first.x, second.y, second.x, first.y};
    // The image is taken to be twice as wide as the base line: ends at -30 and 30 around 1000, 800
    // give 940, 300 to 1060, 900. The factor is a double, so doubling cannot overflow an int.
    const CPOINT from = Shift(location, 2.0 * line.left.x, -kAbove);
    const CPOINT to = Shift(location, 2.0 * line.right.x, kBelow);
    base.bounding = {from.x, from.y, to.x, to.y};
    // The sorting height is the middle of the base line: ends at 4 and 10 below a location of 800
    // give 807.
    base.order = Shift(location, 0, CRECT(0, line.left.y, 0, line.right.y).Center().y).y;
}

}  // namespace Zandrel
