/*
 * Carries a character's role and hit boxes through the collision stream, and gives the wrapper
 * factory a maker of empty wrappers for Serialize to fill.
 */
#include "fx/collision/MCollisionSpriteWrapper.h"

namespace Fennibar {

CollisionWrapperPtr MCollisionSpriteWrapper::Create(const RolePtr& role, const HitBoxPtr& hitBoxes) {
    return CollisionWrapperPtr(new MCollisionSpriteWrapper(role, hitBoxes));
}

void MCollisionSpriteWrapper::SetTransform(const MMatrix& transform) {
    // Without a role there is nothing to move; otherwise only row 3, the translation, is used.
    if (mRole) mRole->Displace({transform.m[3][0], transform.m[3][1], transform.m[3][2]}, true);
}

void MCollisionSpriteWrapper::Serialize(MStream& stream) {
    stream << mRole << mHitBoxes;
}

void RegisterSpriteCollisionWrapper() {
    MCollisionWrapperFactory::SetSpriteWrapperMaker([] { return CollisionWrapperPtr(new MCollisionSpriteWrapper); });
}

void UnregisterSpriteCollisionWrapper() {
    MCollisionWrapperFactory::SetSpriteWrapperMaker(nullptr);
}

}  // namespace Fennibar
