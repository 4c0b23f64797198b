#pragma once

#include "fx/effect/MAssetEffectData.h"
#include "fx/effect/MEffectNode.h"
#include "fx/sprite/MSpriteNode.h"

namespace Fennibar {

/// An effect element that shows an animated character (asset type 15): a sprite-model file, one of its actions, and
/// the blend mode it is drawn with.
class MAssetEffectSpriteData : public MAssetEffectData {
public:
    MAssetEffectSpriteData();

    /// The element's fields, then the sprite file, the action and the blend mode.
    void Serialize(MStream& stream) override;
    MAssetEffectDataPtr Clone() const override;

    MString mSpriteFile;
    MCString mAction;
    uint32_t mBlendMode = 0;

protected:
    MAssetEffectSpriteData(const MAssetEffectSpriteData& other);
    MModelNodePtr OnCreateModelNode(const MString& nodeName) override;
};

/// The node of an effect sprite (node type 20): the element's character as its child, playing the action on the
/// effect's clock and play speed, drawn with the element's blend mode and no lighting, and shown only while the
/// effect's present priority is within the engine's effect level. Main thread only.
class MEffectSpriteNode : public MEffectNode {
public:
    /// Makes the character; asserts when the file is no sprite model.
    MEffectSpriteNode(const MString& name, MAssetEffectSpriteData* element);

    /// The effect's play, stop and reset, passed on to the character; a reset also plays it, at the time unscaled.
    void Play() override;
    void Stop() override;
    void Reset(float t, bool restoreRepeats) override;
    /// Shows or hides the character by the effect level, then the scene node's update.
    void UpdateNodeByElapseTime(float dt, bool force) override;

    void InitNode() override;
    /// While playing: the character's visibility, then its update at this node's play speed.
    void UpdateSlaveByElapseTime(float dt, bool changed) override;
    uint32_t GetBlendMode() const override { return mSpriteElement->mBlendMode; }

    /// Empty when the element names no file.
    const MSpriteNodePtr& GetSprite() const { return mSprite; }

private:
    bool WithinEffectLevel() const;

    MAssetEffectSpriteData* mSpriteElement;
    MSpriteNodePtr mSprite;
};

}  // namespace Fennibar
