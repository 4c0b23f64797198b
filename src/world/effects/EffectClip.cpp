/*
 * Ties one child effect to a stretch of its parent's timeline. Loading reads the frame range, the
 * layer and the keys, and makes the child through the engine's EffectManager. Each update turns
 * the parent's frame into a clip time, evaluates the keys at it, and sets the child's place, tint
 * and direction before the child's own OnUpdate runs. A control, if there is one, overrides the
 * keys value by value. Render draws only what the last update found within the range.
 */
#include "world/effects/EffectClip.h"

#include <cmath>

#include "engine/EngineBase.h"
#include "world/effects/EffectManager.h"
#include "world/effects/GEffect.h"
#include "xml/XMLIO.h"

namespace Zandrel {
namespace {

FPOINT Times(const FPOINT& a, const FPOINT& b) {
    return {a.x * b.x, a.y * b.y};
}

// A quarter turn takes (1, 0) to (0, 1).
FPOINT Rotated(const FPOINT& point, float radians) {
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    return {point.x * cosine - point.y * sine, point.y * cosine + point.x * sine};
}

}  // namespace

int EffectClip::Load(const XMLIO::CINode& element, EngineBase* engine, int flags) {
    Release();
    mStartFrame = element.GetAttributeInteger("start_frame");
    mEndFrame = element.GetAttributeInteger("end_frame");
    // Clamped so that the clip falls within the layers a composite draws: 20 becomes 14.
    mLayer = std::clamp(element.GetAttributeInteger("layer"), 0, kLayerCount - 1);
    if (element.GetName() == "clip") {
        if (const int result = LoadChild(element, engine); result != kLoaded) return result;
    }
    // The keys come last, so a clip whose child failed has its frames and layer but no keys.
    LoadKeys(element, flags);
    return kLoaded;
}

int EffectClip::LoadChild(const XMLIO::CINode& element, EngineBase* engine) {
    std::string name;
    if (!element.GetAttribute("res_file", name)) return kNoResource;
    if (EffectManager* effects = engine ? engine->GetEffectManager() : nullptr) {
        mEffect.reset(effects->CreateEffect(name, false));
    }
    if (!mEffect) return kNoChild;
    return mEffect->LoadAttribute(element) == 0 ? kLoaded : kBadAttributes;
}

int EffectClip::Save(XMLIO::CONode& element, int flags) const {
    element.SetAttribute("start_frame", mStartFrame);
    element.SetAttribute("end_frame", mEndFrame);
    element.SetAttribute("layer", mLayer);
    if (mEffect) {
        element.SetAttribute("res_file", mEffect->GetName());
        if (const int result = mEffect->SaveAttribute(element); result != 0) return result;
    }
    SaveKeys(element, flags);
    return 0;
}

void EffectClip::Release() {
    mEffect.reset();
    mVisible = false;
    for (int type = 0; type < kKeyTypeCount; ++type) RemoveKeys(static_cast<KeyType>(type));
}

int EffectClip::Update(float frame, unsigned milliseconds, const Parent& parent) {
    mVisible = false;
    if (!mEffect) return -1;
    Drive(*mEffect, frame, milliseconds, parent);
    return 0;
}

void EffectClip::Drive(IEffect& effect, float frame, unsigned milliseconds, const Parent& parent) {
    mVisible = false;
    // Keys are timed from the clip's own start: with a start of 10, frame 12.5 is time 2.5.
    const float time = frame - static_cast<float>(mStartFrame);
    if (time < 0) return;
    const bool stopped = effect.GetPlayState() == QVES_STOP;
    // The end frame itself is played in full: with an end of 20 the effect runs up to frame 21 and
    // is stopped beyond it.
    if (mEndFrame > 0 && frame > static_cast<float>(mEndFrame) + 1) {
        if (!stopped) effect.Stop();
        return;
    }
    // The request is used up only here, within the range, so one made earlier waits for the clip's
    // turn. Without it, an effect that has ended by itself stays stopped.
    if (stopped && mReplay) {
        effect.Play();
        mReplay = false;
    }
    mVisible = true;

    Place(effect, time, parent);
    effect.Colorate(ColorAt(time, parent.color));
    // The type check is what makes the cast valid. Without divide keys the effect keeps the layer
    // it has.
    if (effect.GetType() == QVET_GEFFECT && !mDivide.GetKeys().empty()) {
        static_cast<GEffect&>(effect).SetDivideLayer(TruncateToInt(mDivide.Evaluate(time, 0)));
    }
    effect.SetDirection(parent.direction);
    effect.OnUpdate(milliseconds);
}

void EffectClip::Place(IEffect& effect, float time, const Parent& parent) const {
    FPOINT position;
    const bool placed = mControl && mControl->GetPos(position);
    // A supplied position is made relative to the parent, because parent.position is added again
    // below.
    const FPOINT offset = placed ? position - parent.position : mPosition.Evaluate(time, {});

    FPOINT scale;
    // A supplied scale replaces the parent's as well as the key's; the rotation below works the
    // same way.
    if (!mControl || !mControl->GetScale(scale)) scale = Times(parent.scale, mScale.Evaluate(time, {1, 1}));
    effect.SetScale(scale);

    float rotation = 0;
    if (!mControl || !mControl->GetRotation(rotation)) rotation = parent.rotation + mRotation.Evaluate(time, 0);
    effect.SetRotationRadian(rotation);

    // The child adds its own location again, unscaled, when it places itself.
    const FPOINT location = effect.GetLocation().ToFloat();
    // Parent at (100, 50) with scale 2 and no rotation, location (3, 0), offset (5, 0): the sum
    // (8, 0) becomes (16, 0), and the translation (113, 50). The child adds its 3 and lands at
    // (116, 50).
    const FPOINT fromParent = Rotated(Times(location + offset, parent.scale), parent.rotation);
    effect.SetTranslation(parent.position + fromParent - location);
}

QVVECTOR4 EffectClip::ColorAt(float time, QVVECTOR4 color) const {
    QVCOLOR suppliedColor;
    const bool hasColor = mControl && mControl->GetColor(suppliedColor);
    if (hasColor) {
        // A supplied colour replaces the parent's too, where a key only multiplies it.
        color = ToFactors(suppliedColor);
    } else {
        const QVVECTOR4 key = mColor.Evaluate(time, kNoTint);
        color = {color.x * key.x, color.y * key.y, color.z * key.z, color.w * key.w};
    }

    float suppliedAlpha = 1;
    if (mControl && mControl->GetAlpha(suppliedAlpha)) {
        // A supplied alpha multiplies the alpha of a supplied colour, so 0.5 and 0.5 give 0.25.
        // Without such a colour it stands alone, and the parent's alpha and the colour key's are
        // dropped.
        color.w = (hasColor ? color.w : 1) * suppliedAlpha;
    } else {
        color.w *= mAlpha.Evaluate(time, 1);
    }
    return color;
}

void EffectClip::Render(Canvas* canvas) {
    if (mVisible && mEffect) mEffect->Render(canvas);
}

}  // namespace Zandrel
