#pragma once

#include "collision/roles/IMCollisionRole.h"
#include "fx/collision/MSpriteHitBox.h"
#include "mesh/collision/IMCollisionWrapper.h"

namespace Fennibar {

/// A character's collision file (type 3): its capsule role and its hit boxes. The sprite node that loads the file
/// takes both. Main thread only.
class MCollisionSpriteWrapper final : public IMCollisionWrapper {
public:
    MCollisionSpriteWrapper(RolePtr role = {}, HitBoxPtr hitBoxes = {})
        : IMCollisionWrapper(kSpriteRole), mRole(std::move(role)), mHitBoxes(std::move(hitBoxes)) {}

    static CollisionWrapperPtr Create(const RolePtr& role, const HitBoxPtr& hitBoxes);

    /// Puts the role at the matrix's translation, dropping its pending motion.
    void SetTransform(const MMatrix& transform) override;
    /// The role record, then the hit-box record.
    void Serialize(MStream& stream) override;
    const RolePtr& GetRole() const { return mRole; }
    const HitBoxPtr& GetHitBoxes() const { return mHitBoxes; }

private:
    RolePtr mRole;
    HitBoxPtr mHitBoxes;
};

/// Enters the character's wrapper into the collision-file reader. Called once at start-up, before any collision file
/// is read.
void RegisterSpriteCollisionWrapper();
/// Takes it out again.
void UnregisterSpriteCollisionWrapper();

}  // namespace Fennibar
