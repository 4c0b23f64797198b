/*
 * Stores, places and streams the boxes that hits on a character are tested against. UpdateHitBoxes
 * makes a bone pair's shape when it first finds both bones and afterwards only moves and turns it.
 * Animation boxes sit in a map for lookup, with a list of names beside it for order; both must
 * hold the same names, because writing walks the list and looks each name up in the map.
 */
#include "fx/collision/MSpriteHitBox.h"

#include <algorithm>

#include "base/geometry/MBox.h"
#include "base/log/MAssert.h"
#include "collision/shapes/MConvexShape.h"
#include "fx/sprite/MSpriteNode.h"
#include "mesh/skeleton/MSkeleton.h"

namespace Fennibar {
namespace {

// Axes go into rows 0 to 2 and the centre into row 3, with 0, 0, 0, 1 down the last column.
// Nothing is normalised here, so axes that are not unit vectors would scale the box.
MMatrix Placed(const MVector3& x, const MVector3& y, const MVector3& z, const MVector3& centre) {
    MMatrix m;
    const MVector3 rows[] = {x, y, z, centre};
    for (int r = 0; r < 4; ++r) {
        m.m[r][0] = rows[r].x;
        m.m[r][1] = rows[r].y;
        m.m[r][2] = rows[r].z;
        m.m[r][3] = r == 3 ? 1.0f : 0.0f;
    }
    return m;
}

MVector3 Unit(MVector3 v) {
    v.Normalize();
    return v;
}

MVector3 TranslationOf(const MMatrix& m) {
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

}  // namespace

ShapePtr MSpriteHitBox::GetAnimBox(const MCString& animation) const {
    const auto found = mAnimBoxes.find(animation);
    return found == mAnimBoxes.end() ? ShapePtr() : found->second;
}

void MSpriteHitBox::SetAnimBox(const MCString& animation, const MVector3& minimum, const MVector3& maximum) {
    auto* box = new MBoxShape;
    const ShapePtr shape(box);
    // Size is the difference of the corners and position their midpoint: (0, 0, 0) and (2, 4, 6)
    // give a box of 2 by 4 by 6 centred at (1, 2, 3).
    box->SetSize(maximum - minimum);
    MMatrix place;
    const MVector3 centre = (minimum + maximum) * 0.5f;
    MatrixTranslation(place, centre.x, centre.y, centre.z);
    box->SetTransform(place);
    const auto [entry, added] = mAnimBoxes.insert_or_assign(animation, shape);
    // A replaced box keeps its name's old place; listing the name again would write its entry
    // twice.
    if (added) mAnimOrder.push_back(animation);
}

void MSpriteHitBox::AddHitBox(const MCString& firstBone, const MCString& secondBone, float thickness) {
    // The empty last field is the shape, which UpdateHitBoxes makes later.
    mHitBoxes.push_back({firstBone, secondBone, thickness, {}});
}

void MSpriteHitBox::InsertHitBox(int index, const MCString& firstBone, const MCString& secondBone, float thickness) {
    if (index < 0 || size_t(index) > mHitBoxes.size()) return;
    mHitBoxes.insert(mHitBoxes.begin() + index, {firstBone, secondBone, thickness, {}});
}

void MSpriteHitBox::RemoveHitBox(int index) {
    if (index < 0 || size_t(index) >= mHitBoxes.size()) return;
    mHitBoxes.erase(mHitBoxes.begin() + index);
}

void MSpriteHitBox::UpdateHitBoxes() {
    if (!mSpriteNode || !mSpriteNode->GetSkeleton()) return;
    const MSkeleton& skeleton = *mSpriteNode->GetSkeleton();
    const MMatrix& world = mSpriteNode->GetWorldMatrix();
    for (_SHitBox& entry : mHitBoxes) {
        const MBonePtr first = skeleton.GetBoneByName(entry.mFirstBone);
        const MBonePtr second = skeleton.GetBoneByName(entry.mSecondBone);
        // Written as a negated comparison so that a NaN thickness is skipped too.
        if (!first || !second || !(entry.mThickness > 0)) continue;
        MMatrix a, b;
        // The node's world matrix comes second, carrying the bone's matrix on into world space.
        MatrixMultiply(a, first->GetWorldMatrix(), world);
        MatrixMultiply(b, second->GetWorldMatrix(), world);
        const MVector3 from = TranslationOf(a), to = TranslationOf(b);
        const MVector3 span = to - from;
        if (!entry.mBox) {
            auto* box = new MBoxShape;
            entry.mBox = ShapePtr(box);
            // The y side is the one laid along the bones below: thickness 2 with bones 10 apart
            // gives 2 by 10 by 2.
            box->SetSize({entry.mThickness, span.Size(), entry.mThickness});
        }
        // This axis is at right angles to both the span and world z. For a span of (0, 5, 0), x
        // becomes (1, 0, 0) and the z axis below (0, 0, 1).
        MVector3 x = Unit(span ^ MVector3(0, 0, 1));
        // Bones along the z axis leave no x axis from that cross product: take the world's.
        if (x.IsNearlyZero()) x = {1, 0, 0};
        const MVector3 z = Unit(x ^ span);
        entry.mBox->SetTransform(Placed(x, Unit(span), z, (from + to) * 0.5f));
    }
}

void MSpriteHitBox::Serialize(MStream& stream) {
    // The least each entry takes: a name's length and two corners; two names' lengths and a thickness.
    constexpr size_t kLeastAnimBox = 4 + 2 * 12;
    constexpr size_t kLeastBonePair = 3 * 4;
    const bool reading = stream.IsReading();
    const unsigned animBoxes = stream.SerializeCount(mAnimOrder.size(), kLeastAnimBox);
    for (unsigned i = 0; i < animBoxes; ++i) {
        MCString name = reading ? MCString() : mAnimOrder[i];
        MVector3 minimum, maximum;
        if (!reading) {
            // These boxes are unrotated, so their axis-aligned bounds give back the corners they
            // were made from. The lookup relies on every listed name being in the map.
            const _SAABB& box = mAnimBoxes.at(name)->GetAABB();
            minimum = box.mMin;
            maximum = box.mMax;
        }
        stream << name << minimum << maximum;
        if (!reading) continue;
        // Done before a shape is built, so that refused corners never reach the map.
        RefuseUnmeasurableCorners(stream, minimum, maximum);
        // A repeated name's corners still had to be read to reach the next entry; only its box is
        // dropped.
        if (!mAnimBoxes.count(name)) SetAnimBox(name, minimum, maximum);
    }
    const unsigned pairs = stream.SerializeCount(mHitBoxes.size(), kLeastBonePair);
    for (unsigned i = 0; i < pairs; ++i) {
        _SHitBox entry = reading ? _SHitBox() : mHitBoxes[i];
        // The shape is not part of the record, since it can be made again from the bones.
        stream << entry.mFirstBone << entry.mSecondBone << entry.mThickness;
        // Pairs are appended to those already held; the stream operator avoids a mixture by
        // reading into a new collection.
        if (reading) mHitBoxes.push_back(std::move(entry));
    }
}

MStream& operator<<(MStream& stream, HitBoxPtr& hitBoxes) {
    if (stream.IsReading()) {
        hitBoxes = MakeRefCounted<MSpriteHitBox>();
    } else {
        MAssert(hitBoxes, "no hit boxes to write");
    }
    hitBoxes->Serialize(stream);
    return stream;
}

}  // namespace Fennibar
