#pragma once

#include <unordered_map>

#include "base/containers/MVector.h"
#include "base/memory/MRefCountPtr.h"
#include "base/stream/MStream.h"
#include "base/text/MString.h"
#include "collision/shapes/IMShape.h"

namespace Fennibar {

class MSpriteNode;

/// The boxes round a character that hits are tested against: one fixed box per animation, and boxes spanned between
/// two bones that follow the skeleton every frame. Read from the character's collision file; the sprite node that
/// takes the file sets itself as the owner. Main thread only; shared through MRefCountPtr.
class MSpriteHitBox {
public:
    /// A box spanned between two bones, `mThickness` wide; its shape is made at the first update that finds both.
    struct _SHitBox {
        MCString mFirstBone;
        MCString mSecondBone;
        float mThickness = 0;
        ShapePtr mBox;
    };

    /// The animation's box, or null.
    ShapePtr GetAnimBox(const MCString& animation) const;
    /// Replaces the animation's box by one spanning the two corners, unrotated.
    void SetAnimBox(const MCString& animation, const MVector3& minimum, const MVector3& maximum);

    void AddHitBox(const MCString& firstBone, const MCString& secondBone, float thickness);
    /// Before the entry at `index`; an index equal to the count appends. Nothing for an index past it.
    void InsertHitBox(int index, const MCString& firstBone, const MCString& secondBone, float thickness);
    /// Nothing for an index out of range.
    void RemoveHitBox(int index);
    const MVector<_SHitBox>& GetHitBoxes() const { return mHitBoxes; }

    /// The character whose skeleton the bone-pair boxes follow; not owned.
    void SetSpriteNode(MSpriteNode* node) { mSpriteNode = node; }
    MSpriteNode* GetSpriteNode() const { return mSpriteNode; }

    /// Places every bone-pair box between its bones in world space, once a frame. A pair whose bones the skeleton
    /// lacks, or whose thickness is not positive, keeps its last placement. A box keeps the length of its first
    /// placement.
    void UpdateHitBoxes();

    /// The record: animation boxes by name with their world corners, then the bone pairs. Reading keeps the first of
    /// two boxes of one name.
    void Serialize(MStream& stream);

private:
    MVector<_SHitBox> mHitBoxes;
    std::unordered_map<MCString, ShapePtr, MCStringHash> mAnimBoxes;
    /// Names in the order they came, so that records are written as they were read.
    MVector<MCString> mAnimOrder;
    MSpriteNode* mSpriteNode = nullptr;
};

using HitBoxPtr = MRefCountPtr<MSpriteHitBox>;

/// Reading makes a new collection and reads its record; writing asserts that there is one.
MStream& operator<<(MStream& stream, HitBoxPtr& hitBoxes);

}  // namespace Fennibar
