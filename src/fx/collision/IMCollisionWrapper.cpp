/*
 * Loads collision files into wrappers and places the object or role a wrapper holds.
 * CreateCollisionWrapper fetches the contents from the resource manager and runs them through the
 * stream operator. That transfers the signature header and the type number, has the factory make
 * an empty wrapper of the type, and lets the wrapper read its own body. Writing takes the same
 * path in the same order.
 */
#include "fx/collision/IMCollisionWrapper.h"

#include "base/log/MAssert.h"
#include "scene/asset/MFileHeader.h"
#include "scene/io/MMemoryInputStream.h"
#include "scene/resources/MCollisionResManager.h"

namespace Fennibar {

const MCString IMCollisionWrapper::mSignature("MM.COL");

void MCollisionObjWrapper::SetTransform(const MMatrix& transform) {
    if (mObject) mObject->SetTransform(transform);
}

void MCollisionObjWrapper::Serialize(MStream& stream) {
    stream << mObject;
}

void MCollisionSpriteWrapper::SetTransform(const MMatrix& transform) {
    // Only the translation, row 3 of the matrix, reaches the role; rotation and scale are not
    // passed on.
    if (mRole) mRole->Displace({transform.m[3][0], transform.m[3][1], transform.m[3][2]}, true);
}

void MCollisionSpriteWrapper::Serialize(MStream& stream) {
    stream << mRole << mHitBoxes;
}

// The wrapper comes back without contents for Serialize to fill. An unlisted type gives an empty
// pointer, which the stream operator asserts on.
CollisionWrapperPtr MCollisionWrapperFactory::CreateEmptyWrapper(int32_t type) {
    switch (type) {
        case IMCollisionWrapper::kStaticObject: return CollisionWrapperPtr(new MCollisionStaticObjWrapper);
        case IMCollisionWrapper::kAnimatedObject: return CollisionWrapperPtr(new MCollisionAnimObjWrapper);
        case IMCollisionWrapper::kSpriteRole: return CollisionWrapperPtr(new MCollisionSpriteWrapper);
        default: return {};
    }
}

CollisionWrapperPtr MCollisionWrapperFactory::CreateStaticObjWrapper(const ObjectPtr& object) {
    return CollisionWrapperPtr(new MCollisionStaticObjWrapper(object));
}

CollisionWrapperPtr MCollisionWrapperFactory::CreateAnimObjWrapper(const ObjectPtr& object) {
    return CollisionWrapperPtr(new MCollisionAnimObjWrapper(object));
}

CollisionWrapperPtr MCollisionWrapperFactory::CreateSpriteWrapper(const RolePtr& role, const HitBoxPtr& hitBoxes) {
    return CollisionWrapperPtr(new MCollisionSpriteWrapper(role, hitBoxes));
}

MStream& operator<<(MStream& stream, CollisionWrapperPtr& wrapper) {
    // Checked ahead of the header, so that a missing wrapper is caught before anything is written.
    if (!stream.IsReading()) MAssert(wrapper, "no collision wrapper to write");
    SerializeFileHeader(stream, IMCollisionWrapper::mSignature);
    // The 0 only holds the place until the stream reads the type. The type has to precede the
    // body, because it picks the class that reads it.
    uint32_t type = stream.IsReading() ? 0 : uint32_t(wrapper->GetType());
    stream << type;
    if (stream.IsReading()) {
        CollisionWrapperPtr made = MCollisionWrapperFactory::CreateEmptyWrapper(int32_t(type));
        MAssert(made, "无法创建碰撞数据");
        // The pointer is replaced rather than its wrapper refilled, so other holders of the
        // previous wrapper keep it unchanged.
        wrapper = made;
    }
    wrapper->Serialize(stream);
    return stream;
}

CollisionWrapperPtr IMCollisionWrapper::CreateCollisionWrapper(const MString& name) {
    MSafeRefCountPtr<IMResBuffer> buffer;
    MCollisionResManager::GetInstance()->CreateOrRetrieve(name, buffer);
    // The name is an argument and not the format itself, so a percent sign in it prints as it
    // stands.
    MAssert(buffer, "%s", name.c_str());
    MMemoryInputStream stream(buffer);
    CollisionWrapperPtr wrapper;
    stream << wrapper;
    return wrapper;
}

}  // namespace Fennibar
