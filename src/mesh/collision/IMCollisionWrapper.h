#pragma once

#include <cstdint>

#include "base/math/MMatrix.h"
#include "base/memory/MRefCountPtr.h"
#include "base/stream/MStream.h"
#include "base/text/MString.h"
#include "collision/objects/IMCollisionObject.h"

namespace Fennibar {

class IMCollisionWrapper;
using CollisionWrapperPtr = MRefCountPtr<IMCollisionWrapper, Deleter<IMCollisionWrapper>>;

/// What a model's collision file ("MM.COL", next to the model as ".col") holds: a static object for level pieces, an
/// animated object for moving meshes, or a character's capsule role with its hit boxes. The character's wrapper lives
/// with the characters (fx), which enter its maker at start-up; until then a character's file reads as an unknown
/// type. Main thread only.
class IMCollisionWrapper {
public:
    enum _ECollisionWrapperType : int32_t { kStaticObject = 1, kAnimatedObject = 2, kSpriteRole = 3 };

    static const MCString mSignature;

    explicit IMCollisionWrapper(_ECollisionWrapperType type) : mType(type) {}
    IMCollisionWrapper(const IMCollisionWrapper&) = delete;
    IMCollisionWrapper& operator=(const IMCollisionWrapper&) = delete;
    virtual ~IMCollisionWrapper() = default;

    virtual void SetTransform(const MMatrix& transform) = 0;
    /// The body of the file, after its header.
    virtual void Serialize(MStream& stream) = 0;

    _ECollisionWrapperType GetType() const { return mType; }

    /// The wrapper of a collision file, read through the collision-file cache. Asserts, with the name, when the file
    /// cannot be had, and as the file reader does on a damaged file.
    static CollisionWrapperPtr CreateCollisionWrapper(const MString& name);

    /// The collision file of a model file: the part before its last '/' or '\' (the whole name without one), a
    /// backslash, the base name and ".col". Asserts on a name without an extension.
    static MString CollisionFileOf(const MString& modelFile);
    /// The wrapper of the model's collision file when the cache holds it or the file opens; empty when there is none.
    static CollisionWrapperPtr CreateModelCollisionWrapper(const MString& modelFile);

private:
    _ECollisionWrapperType mType;
};

/// One collision object: a static one (type 1) or an animated one (type 2).
class MCollisionObjWrapper : public IMCollisionWrapper {
public:
    MCollisionObjWrapper(_ECollisionWrapperType type, ObjectPtr object)
        : IMCollisionWrapper(type), mObject(std::move(object)) {}

    void SetTransform(const MMatrix& transform) override;
    void Serialize(MStream& stream) override;
    const ObjectPtr& GetObject() const { return mObject; }

private:
    ObjectPtr mObject;
};

class MCollisionStaticObjWrapper final : public MCollisionObjWrapper {
public:
    explicit MCollisionStaticObjWrapper(ObjectPtr object = {})
        : MCollisionObjWrapper(kStaticObject, std::move(object)) {}
};

class MCollisionAnimObjWrapper final : public MCollisionObjWrapper {
public:
    explicit MCollisionAnimObjWrapper(ObjectPtr object = {})
        : MCollisionObjWrapper(kAnimatedObject, std::move(object)) {}
};

class MCollisionWrapperFactory {
public:
    /// Makes an empty character wrapper (type 3).
    using SpriteWrapperMaker = CollisionWrapperPtr (*)();

    /// A wrapper of the type with empty contents, to be read; empty for a type other than 1, 2 and 3, and for 3 while
    /// no maker is entered.
    static CollisionWrapperPtr CreateEmptyWrapper(int32_t type);
    static CollisionWrapperPtr CreateStaticObjWrapper(const ObjectPtr& object);
    static CollisionWrapperPtr CreateAnimObjWrapper(const ObjectPtr& object);
    /// Entered once at start-up by the characters' module; null takes it out.
    static void SetSpriteWrapperMaker(SpriteWrapperMaker maker);
};

/// A whole collision file: signature, version 1.19, wrapper type and body. Reading asserts on a wrong signature or
/// version ("版本(%d.%d)不匹配") and on an unknown type ("无法创建碰撞数据"); writing asserts on an empty pointer.
MStream& operator<<(MStream& stream, CollisionWrapperPtr& wrapper);

}  // namespace Fennibar
