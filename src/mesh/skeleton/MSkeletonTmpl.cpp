/*
 * Loads and saves skeleton templates and builds live skeletons from them. Reading checks the bone
 * hierarchy before the animation data are read, and every new instance checks it again, because
 * updating a skeleton recurses through the child lists without a limit of its own. Writing first
 * completes each action's id map with a track for every bone. With a bake rate set, the world
 * matrices of some actions are also sampled at fixed steps on a temporary skeleton and kept in the
 * template.
 */
#include "mesh/skeleton/MSkeletonTmpl.h"

#include <atomic>
#include <cmath>

#include "base/log/MAssert.h"
#include "base/math/MQuaternion.h"
#include "base/stream/MStream.h"
#include "scene/asset/MFileHeader.h"

namespace Fennibar {
namespace {

// Shared by the whole process; 0 turns baking off. It is read once per template streamed, so a new
// rate does not rebake templates already loaded.
std::atomic<float> gBakeRate{0};

MStream& operator<<(MStream& stream, MBoneTmpl& bone) {
    // This order is the file format. mBoneScale and mScaleMode are not in it, so bones read from a
    // stream keep what MBoneTmpl starts with.
    return stream << bone.mID << bone.mParentID << bone.mReferenceMatrix << bone.mScale << bone.mTranslation
                  << bone.mRotation << bone.mChildren << bone.mName;
}

}  // namespace

const MCString MSkeletonTmpl::mSignature = "MM.SKEL";

bool MSkeletonTmpl::GetHostSocket(const MCString& name, SHostSocket& out) const {
    const auto found = mHostSockets.find(name);
    if (found == mHostSockets.end()) return false;
    out = found->second;
    return true;
}

bool MSkeletonTmpl::GetClientSocket(const MCString& name, SClientSocket& out) const {
    const auto found = mClientSockets.find(name);
    if (found == mClientSockets.end()) return false;
    out = found->second;
    return true;
}

const MBoneTmpl* MSkeletonTmpl::GetBoneTmplByID(int id) const {
    const auto found = mBoneTmpls.find(id);
    return found == mBoneTmpls.end() ? nullptr : &found->second;
}

const MVector<MSkeletonTmpl::BakedFrame>* MSkeletonTmpl::GetBakedFrames(const MCString& action) const {
    const auto found = mBakedPoses.find(action);
    return found == mBakedPoses.end() ? nullptr : &found->second;
}

void MSkeletonTmpl::SetBakeRate(float rate) {
    gBakeRate.store(rate > 0 ? rate : 0, std::memory_order_relaxed);
}

float MSkeletonTmpl::GetBakeRate() {
    return gBakeRate.load(std::memory_order_relaxed);
}

void MSkeletonTmpl::CheckHierarchy() const {
    // Each bone may be listed as a child once; walking the children from the bones nobody lists must then reach every
    // bone, or some of them form a loop.
    MTreeMap<int, int> listed;
    for (const auto& [id, bone] : mBoneTmpls) {
        MAssert(bone.mParentID == -1 || mBoneTmpls.count(bone.mParentID), "bone %d: no parent %d", id, bone.mParentID);
        for (const int child : bone.mChildren) {
            MAssert(mBoneTmpls.count(child), "bone %d: no child %d", id, child);
            // The increment inside the condition is what fills `listed`, from which the walk below
            // finds its starting bones, so it has to run for every child.
            MAssert(++listed[child] == 1, "bone %d is the child of more than one bone", child);
        }
    }
    size_t reached = 0;
    MVector<std::pair<int, int>> pending;  // bone id, depth
    // A loop offers no starting bone: if bone 0 stands alone and bones 1 and 2 list each other,
    // only 0 is pending, and 1 reached of 3 fails the last check. As no bone is listed twice, none
    // is counted twice.
    for (const auto& [id, bone] : mBoneTmpls) {
        if (!listed.count(id)) pending.emplace_back(id, 1);
    }
    while (!pending.empty()) {
        const auto [id, depth] = pending.back();
        pending.pop_back();
        // This limit bounds the recursion in MSkeleton::UpdateBone and GatherPositions. The walk
        // itself keeps a list instead of recursing, as the depth is not yet known.
        MAssert(depth <= kMaxBoneDepth, "bones nest deeper than %d", kMaxBoneDepth);
        ++reached;
        for (const int child : mBoneTmpls.at(id).mChildren) pending.emplace_back(child, depth + 1);
    }
    MAssert(reached == mBoneTmpls.size(), "bones form a loop");
}

void MSkeletonTmpl::FillBone2Skeleton(MSkeleton& skeleton) const {
    for (const auto& [id, tmpl] : mBoneTmpls) {
        MAssert(!skeleton.mBones.count(id), "bone %d twice", id);
        auto bone = MakeSafeRefCounted<MBone>(tmpl);
        skeleton.mBones.emplace(id, bone);
        if (tmpl.mParentID == -1) skeleton.mRootBones.push_back(bone);
    }
    // A second pass, because a bone's parent or child may have a higher id and so not exist yet
    // during the first. The links are raw pointers: the skeleton's mBones holds the bones, and
    // counted pointers both ways would keep each other alive.
    for (const auto& [id, tmpl] : mBoneTmpls) {
        MBone& bone = *skeleton.mBones.at(id);
        if (tmpl.mParentID != -1) {
            const auto parent = skeleton.mBones.find(tmpl.mParentID);
            MAssert(parent != skeleton.mBones.end(), "bone %d: no parent %d", id, tmpl.mParentID);
            bone.mParent = parent->second.Get();
        }
        for (const int childID : tmpl.mChildren) {
            const auto child = skeleton.mBones.find(childID);
            MAssert(child != skeleton.mBones.end(), "bone %d: no child %d", id, childID);
            bone.mChildren.push_back(child->second.Get());
        }
    }
}

MSkeletonPtr MSkeletonTmpl::CreateSkeletonInstance() const {
    CheckHierarchy();
    auto skeleton = MakeSafeRefCounted<MSkeleton>();
    FillBone2Skeleton(*skeleton);
    skeleton->UpdateBoneMatrix();
    return skeleton;
}

MSkeletonPtr MSkeletonTmpl::SCreateSkeletonInstance(const MSkeletonTmplPtr& tmpl) {
    if (!tmpl) return {};
    MSkeletonPtr skeleton = tmpl->CreateSkeletonInstance();
    // CreateSkeletonInstance leaves the template empty, and without it no action can be found by
    // name. The counted pointer also keeps the template, and the actions that controllers point
    // into, alive as long as the skeleton.
    skeleton->mTemplate = tmpl;
    return skeleton;
}

void MSkeletonTmpl::BakeActions(float rate) {
    const MSkeletonPtr skeleton = CreateSkeletonInstance();
    const double step = 1.0 / rate;
    for (const auto& [name, action] : mAnimationData.mActions) {
        // A substring test, so a name such as "trunk" passes too.
        if (name.find("stand") == MCString::npos && name.find("run") == MCString::npos) continue;
        if (mBakedPoses.count(name)) continue;
        MAssert(!(action.mLength > kMaxBakedSeconds), "action %s is too long to bake", name.c_str());
        MVector<BakedFrame> frames;
        // At rate 4 the step is 0.25, and an action of 1 second gives 4 frames, at 0, 0.25, 0.5
        // and 0.75; its end is not baked. Times come from c * step, so rounding errors do not add
        // up. A length of -1 gives no frames.
        for (int c = 0; c < action.mLength / step; ++c) {
            const float time = static_cast<float>(c * step);
            for (const auto& track : action.mTracks) {
                const MBonePtr bone = skeleton->GetBoneByID(track.mBoneID);
                MAssert(bone, "action %s moves bone %d, which the skeleton lacks", name.c_str(), track.mBoneID);
                const MBoneAnimData::TransformData sample = track.mAnimData->GetTransformByTime(time);
                MMatrix rotation;
                sample.mRotation.ToMatrix(rotation);
                bone->SetLocalScale(sample.mScale);
                bone->SetLocalRotate(rotation);
                bone->SetLocalTrans(sample.mTranslation);
                bone->UpdateLocalTransformMatrix();
            }
            skeleton->UpdateBoneMatrix();
            BakedFrame& frame = frames.emplace_back();
            for (const auto& [id, bone] : skeleton->GetBones()) frame.emplace(id, bone->GetWorldMatrix());
        }
        mBakedPoses.emplace(name, std::move(frames));
    }
}

void MManualSkeletonTmpl::AddNewBoneTmpl(const MBoneTmpl& bone) {
    // Of two bones with one id the first stays, and the return keeps the id from being listed as a
    // root twice.
    if (!mBoneTmpls.emplace(bone.mID, bone).second) return;
    if (bone.mParentID == -1) mRootBoneIDs.push_back(bone.mID);
}

// The bone may be edited in place, but its mID must stay equal to its key: reading a saved
// template asserts that.
MBoneTmpl* MManualSkeletonTmpl::GetBoneTmplByID(int id) {
    const auto found = mBoneTmpls.find(id);
    return found == mBoneTmpls.end() ? nullptr : &found->second;
}

void PatchAnimData(MSkeletonTmpl& tmpl) {
    for (auto& [name, action] : tmpl.mAnimationData.mActions) {
        if (action.mIDToTrack.empty()) action.FillIDAnimDataMapping();
        MAssert(!action.mIDToTrack.empty(), "action %s has no track", name.c_str());
        const float length = action.mIDToTrack.begin()->second->mLength;
        // A bone without a track gets two equal frames of its rest pose, which hold it still for
        // the whole action: if bone 0 alone has a track, of 1.5 seconds, bone 1 gets one of 1.5
        // seconds too. The controller pairs tracks with bones by position and so needs one for
        // each.
        for (const auto& [id, bone] : tmpl.mBoneTmpls) {
            if (action.mIDToTrack.count(id)) continue;
            auto track = MakeSafeRefCounted<MBoneAnimData>();
            track->mLength = length;
            MBoneAnimData::TransformData rest;
            rest.mScale = bone.mScale;
            rest.mTranslation = bone.mTranslation;
            rest.mRotation = MQuaternion(bone.mRotation);
            track->mFrames = {rest, rest};
            track->UpdateTiming();
            action.mIDToTrack.emplace(id, std::move(track));
        }
    }
}

MStream& operator<<(MStream& stream, MSkeletonTmplPtr& tmpl) {
    SerializeFileHeader(stream, MSkeletonTmpl::mSignature);
    if (stream.IsReading()) {
        tmpl = MakeSafeRefCounted<MSkeletonTmpl>();
    } else {
        MAssert(tmpl);
    }
    MSkeletonTmpl& t = *tmpl;
    stream << t.mName << t.mRootBoneIDs;
    // A bone takes at least its key, ids, two matrices, two vectors and two counts.
    constexpr size_t kMinBoneSize = 3 * sizeof(int) + 2 * 16 * sizeof(float) + 6 * sizeof(float) + 2 * sizeof(int);
    const unsigned count = stream.SerializeCount(t.mBoneTmpls.size(), kMinBoneSize);
    if (stream.IsReading()) {
        for (unsigned i = 0; i < count; ++i) {
            int key = 0;
            MBoneTmpl bone;
            stream << key << bone;
            MAssert(key == bone.mID, "bone %d filed under %d", bone.mID, key);
            t.mBoneTmpls[key] = std::move(bone);
        }
        t.CheckHierarchy();
    } else {
        for (auto& [id, bone] : t.mBoneTmpls) {
            int key = id;
            stream << key << bone;
        }
        // Has to come before the animation data are written, since writing goes by the id map,
        // which reading leaves empty.
        PatchAnimData(t);
    }
    t.mAnimationData.Serialize(stream);
    stream << t.mHostSockets << t.mClientSockets;
    const float rate = MSkeletonTmpl::GetBakeRate();
    if (rate > 0) t.BakeActions(rate);
    return stream;
}

MSkeletonTmplResManager* MSkeletonTmplResManager::GetInstance() {
    // Never destroyed: a loading thread may still be at work while the process exits.
    static auto* const instance = new MSkeletonTmplResManager;
    return instance;
}

}  // namespace Fennibar
