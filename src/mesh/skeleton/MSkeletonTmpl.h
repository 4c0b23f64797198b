#pragma once

#include "base/containers/CMap.h"
#include "base/containers/MVector.h"
#include "base/math/MMatrix.h"
#include "base/math/MVector3.h"
#include "base/memory/MRefCountPtr.h"
#include "base/text/MString.h"
#include "mesh/MSocketMaps.h"
#include "mesh/skeleton/MSkeleton.h"
#include "mesh/skeleton/MSkeletonAnimData.h"
#include "render/IMResManager.h"

namespace Fennibar {

class MStream;

/// One bone of a template: its rest pose and its place in the hierarchy.
class MBoneTmpl {
public:
    MVector3 mTranslation{0, 0, 0};
    MVector3 mScale{0, 0, 0};
    MMatrix mRotation;
    /// Kept with the bone and written back unchanged.
    MMatrix mReferenceMatrix;
    /// The extra scale that the scale mode applies; never in files.
    MVector3 mBoneScale{1, 1, 1};
    /// 0 to 3; never in files.
    int mScaleMode = 0;
    int mID = 0;
    int mParentID = -1;
    MVector<int> mChildren;
    MCString mName;
};

class MSkeletonTmpl;
using MSkeletonTmplPtr = MSafeRefCountPtr<MSkeletonTmpl>;

/// The shared, read-only description of a character rig: bones, actions and sockets, read from an "MM.SKEL" file.
/// Reading bakes the world matrices of every standing and running action at a fixed rate, so that those loops need
/// no sampling at run time.
class MSkeletonTmpl {
public:
    /// The deepest bone chain a template may hold.
    static constexpr int kMaxBoneDepth = 256;
    /// The longest action that is baked; a longer standing or running loop fails the load.
    static constexpr float kMaxBakedSeconds = 120;

    static const MCString mSignature;

    using BakedFrame = MTreeMap<int, MMatrix>;

    MSkeletonTmpl() = default;
    virtual ~MSkeletonTmpl() = default;

    /// Copies the socket out; false, with `out` untouched, when the name is absent.
    bool GetHostSocket(const MCString& name, SHostSocket& out) const;
    bool GetClientSocket(const MCString& name, SClientSocket& out) const;
    /// Null when absent.
    const MBoneTmpl* GetBoneTmplByID(int id) const;
    int GetBoneCount() const { return static_cast<int>(mBoneTmpls.size()); }

    /// A new instance posed at rest, without a template pointer. Asserts when a parent or child id names no bone.
    MSkeletonPtr CreateSkeletonInstance() const;
    /// An instance that keeps the template alive; empty for an empty pointer.
    static MSkeletonPtr SCreateSkeletonInstance(const MSkeletonTmplPtr& tmpl);

    /// The baked frames of an action, or null when it was not baked.
    const MVector<BakedFrame>* GetBakedFrames(const MCString& action) const;

    /// Bakes actions named with "stand" or "run" at `rate` frames a second after every pass of the file operator;
    /// 0 turns baking off. Any thread.
    static void SetBakeRate(float rate);
    static float GetBakeRate();

    MCString mName;
    MVector<int> mRootBoneIDs;
    MTreeMap<int, MBoneTmpl> mBoneTmpls;
    MSkeletonAnimationData mAnimationData;
    MHostSocketMap mHostSockets;
    MClientSocketMap mClientSockets;

protected:
    friend MStream& operator<<(MStream& stream, MSkeletonTmplPtr& tmpl);

    /// Asserts unless every parent and child id names a bone and the children form trees no deeper than
    /// kMaxBoneDepth, each bone listed once.
    void CheckHierarchy() const;
    void FillBone2Skeleton(MSkeleton& skeleton) const;
    void BakeActions(float rate);

    CHashMap<MCString, MVector<BakedFrame>> mBakedPoses;
};

/// A template assembled in code.
class MManualSkeletonTmpl : public MSkeletonTmpl {
public:
    /// Adds a copy under its id unless the id is taken; a bone without a parent becomes a root.
    void AddNewBoneTmpl(const MBoneTmpl& bone);
    MBoneTmpl* GetBoneTmplByID(int id);
};

/// Gives every action of the template a track per bone before it is written: a bone that an action does not move
/// holds its rest pose. Asserts for an action without any track.
void PatchAnimData(MSkeletonTmpl& tmpl);

/// Reads a whole skeleton file into a new template, or writes the template. Reading asserts on a wrong signature or
/// version, a hierarchy that does not form trees, or a baked track naming no bone, and throws MIOException when the
/// bytes run out.
MStream& operator<<(MStream& stream, MSkeletonTmplPtr& tmpl);

/// Skeleton templates by file name.
class MSkeletonTmplResManager final : public MSafeResManager<MSkeletonTmpl, 15> {
public:
    static MSkeletonTmplResManager* GetInstance();
};

}  // namespace Fennibar
