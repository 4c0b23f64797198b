#pragma once

#include <cstdint>

#include "base/math/MMatrix.h"
#include "base/text/MString.h"
#include "collision/objects/IMCollisionObject.h"

namespace Fennibar {

class MSceneNode;

/// Puts the scene node that a role drives where the role is; filled in at start-up by the module that has scene
/// nodes. Empty: roles move no node.
using RoleNodePlacer = void (*)(MSceneNode* node, const MMatrix& rotation, const MVector3& translation);
void SetRoleNodePlacer(RoleNodePlacer placer);

/// The elapsed seconds of the current frame, by which roles move and rotate; filled in at start-up by the 3D
/// application. Empty: no time passes.
using RoleFrameClock = float (*)();
void SetRoleFrameClock(RoleFrameClock clock);
float GetRoleFrameSeconds();

/// The physical body of a character: an upright capsule that walks over the static objects of the collision scene,
/// climbs steps up to its stair offset, slides along walls and steep slopes, falls under the scene's gravity, jumps
/// and lands. Game code requests motion and facing; once a frame Update resolves them against the scene and places
/// the attached node. Main thread only; shared through MRefCountPtr.
class IMCollisionRole {
public:
    virtual ~IMCollisionRole() = default;

    /// x = z = the capsule's diameter, y its height.
    virtual const MVector3& GetSize() const = 0;
    /// The feet: the bottom of the capsule.
    virtual const MVector3& GetPosition() const = 0;
    virtual const MVector3& GetOffset() const = 0;
    virtual const MVector3& GetFaceDirection() const = 0;
    virtual void SetFaceDirection(const MVector3& direction) = 0;
    virtual void AttachNode(MSceneNode* node) = 0;
    virtual void DetachNode() = 0;
    virtual void SetNodeAffectedByGround(bool affected) = 0;
    virtual bool IsNodeAffectedByGround() const = 0;
    virtual void SetFixedGroundNormal(const MVector3& normal) = 0;
    virtual MSceneNode* GetAttachedNode() = 0;

    virtual void MoveForward() = 0;
    virtual void MoveBackward() = 0;
    virtual void MoveLeftward() = 0;
    virtual void MoveRightward() = 0;
    /// Units per second of the move operations.
    virtual void SetVelocity(float velocity) = 0;
    /// Adds the direction scaled by speed x frame time to the next Update's motion; a speed of 0 means the velocity.
    virtual void Move(const MVector3& direction, float speed) = 0;
    virtual void Move(const MVector3& displacement) = 0;
    virtual void Displace(const MVector3& position, bool clearPending) = 0;
    virtual void RotateLeft() = 0;
    virtual void RotateRight() = 0;
    /// Radians per second of RotateLeft and RotateRight.
    virtual void SetAngularVelocity(float velocity) = 0;
    virtual void Rotate(float angle) = 0;
    /// Units per second upwards.
    virtual void Jump(float speed) = 0;
    virtual void Resize(const MVector3& scale) = 0;
    /// Resolves the requested motion against the collision scene.
    virtual void Update() = 0;
    virtual void ApplyTransformToNode() = 0;
    virtual void SetStairOffset(float offset) = 0;
    virtual float GetStairOffset() const = 0;

    virtual bool IsMoving() = 0;
    virtual bool IsFloating() = 0;
    virtual bool IsOnGround() = 0;
    virtual bool IsJumpingDown() = 0;
    virtual const MMatrix& GetTransform() = 0;

    /// Where the role, standing at `from`, stops when swept along the direction.
    virtual bool Sweep(const MVector3& from, const MVector3& direction, float length, MVector3& stop) = 0;
    /// Whether the role, standing at the position, would overlap the scene.
    virtual bool Intersect(const MVector3& position) = 0;
    /// The object last landed on, while it lives.
    virtual ObjectPtr GetStandOnObject() = 0;
    virtual void AddToCollisionScene(const MString& name) = 0;
    virtual void RemoveFromCollisionScene() = 0;
    virtual void SetCollisionMask(uint32_t mask) = 0;
    virtual uint32_t GetCollisionMask() const = 0;
    /// The role record: offset, size and initial facing; reading ends with Init.
    virtual void Serialize(MStream& stream) = 0;
};

using RolePtr = MRefCountPtr<IMCollisionRole, Deleter<IMCollisionRole>>;

/// Reading makes a role from the factory and reads its record; writing asserts that there is a role.
MStream& operator<<(MStream& stream, RolePtr& role);

class MCapsuleRole final : public IMCollisionRole {
public:
    MCapsuleRole() = default;
    ~MCapsuleRole() override { Fini(); }

    /// The capsule is `size.y` tall and as wide as the larger of size.x and size.z, narrowed to fit the height.
    bool Init(const MVector3& offset, const MVector3& size, const MVector3& face);
    void Fini();

    const MVector3& GetSize() const override { return mSize; }
    const MVector3& GetPosition() const override { return mPosition; }
    const MVector3& GetOffset() const override { return mOffset; }
    const MVector3& GetFaceDirection() const override { return mFace; }
    void SetFaceDirection(const MVector3& direction) override;
    void AttachNode(MSceneNode* node) override { mNode = node; }
    void DetachNode() override { mNode = nullptr; }
    void SetNodeAffectedByGround(bool affected) override { mNodeAffectedByGround = affected; }
    bool IsNodeAffectedByGround() const override { return mNodeAffectedByGround; }
    void SetFixedGroundNormal(const MVector3& normal) override;
    MSceneNode* GetAttachedNode() override { return mNode; }
    void MoveForward() override;
    void MoveBackward() override;
    void MoveLeftward() override;
    void MoveRightward() override;
    void SetVelocity(float velocity) override { mVelocity = velocity; }
    void Move(const MVector3& direction, float speed) override;
    void Move(const MVector3& displacement) override { mPending += displacement; }
    void Displace(const MVector3& position, bool clearPending) override;
    void RotateLeft() override;
    void RotateRight() override;
    void SetAngularVelocity(float velocity) override { mAngularVelocity = velocity; }
    void Rotate(float angle) override;
    void Jump(float speed) override { mVerticalSpeed = speed; }
    void Resize(const MVector3& scale) override;
    void Update() override;
    void ApplyTransformToNode() override;
    void SetStairOffset(float offset) override { mStairOffset = offset; }
    float GetStairOffset() const override { return mStairOffset; }
    bool IsMoving() override { return mMoving; }
    bool IsFloating() override { return mFloating; }
    bool IsOnGround() override { return mOnGround; }
    bool IsJumpingDown() override { return !(mVerticalSpeed > 0); }
    const MMatrix& GetTransform() override { return mTransform; }
    bool Sweep(const MVector3& from, const MVector3& direction, float length, MVector3& stop) override;
    bool Intersect(const MVector3& position) override;
    ObjectPtr GetStandOnObject() override { return mStandOn.HardRef(); }
    void AddToCollisionScene(const MString& name) override;
    void RemoveFromCollisionScene() override;
    void SetCollisionMask(uint32_t mask) override;
    uint32_t GetCollisionMask() const override { return mMask; }
    void Serialize(MStream& stream) override;

    float GetVerticalSpeed() const { return mVerticalSpeed; }
    const ObjectPtr& GetCapsule() const { return mCapsule; }

private:
    enum class Slide { Horizontal, Slope };

    void PlaceCapsule(const MVector3& centre);
    MVector3 CapsuleCentre() const;
    void PushOut();
    void SlideAlong(Slide kind, MVector3 u, float length, const MVector3& requested);

    MVector3 mSize;
    MVector3 mPosition;
    MVector3 mInitialFace;
    MVector3 mFace;
    MVector3 mOffset;
    MMatrix mTransform;
    MMatrix mBase;
    MVector3 mPending;
    float mVerticalSpeed = 0;
    float mVelocity = 0;
    float mAngularVelocity = 0;
    bool mMoving = false;
    bool mFloating = false;
    bool mOnGround = false;
    float mStairOffset = 0.5f;
    MSceneNode* mNode = nullptr;
    bool mNodeAffectedByGround = false;
    MVector3 mSmoothedGroundNormal{0, 1, 0};
    MVector3 mGroundNormal{0, 1, 0};
    ObjectPtr mCapsule;
    MRefCountWPtr<IMCollisionObject, Deleter<IMCollisionObject>> mStandOn;
    MString mName;
    bool mInScene = false;
    uint32_t mMask = 1;
};

/// Makes capsule roles.
class IMCollisionRoleFactory {
public:
    static IMCollisionRoleFactory& GetInstance();

    virtual ~IMCollisionRoleFactory() = default;
    /// A role without a capsule, to be read from a record.
    virtual RolePtr CreateRole() = 0;
    /// A role of that size (0.1 on each axis when all three are below 0.0001), initialised.
    virtual RolePtr CreateRole(const MVector3& offset, const MVector3& size, const MVector3& face) = 0;
};

class MCapsuleRoleFactory final : public IMCollisionRoleFactory {
public:
    RolePtr CreateRole() override;
    RolePtr CreateRole(const MVector3& offset, const MVector3& size, const MVector3& face) override;
};

}  // namespace Fennibar
