#pragma once

#include <string_view>

#include "base/math/MMatrix.h"
#include "base/math/MVector3.h"
#include "scene/animation/IMAnimationController.h"
#include "scene/animation/IMAnimationData.h"

namespace Fennibar {

class IMAssetData;
class MModelNode;
using MAssetDataPtr = MSafeRefCountPtr<IMAssetData>;

/// The description of a placed model, effect, sprite model, sound or group, read from an asset file ("MM.AMD"):
/// where it stands, the animation data that its node plays, and the body of its kind. Scene nodes are made from it.
/// Asset data are read on a loading thread and shared read-only afterwards, through MAssetDataPtr.
class IMAssetData {
public:
    /// The type codes of the asset kinds, as the files store them (MAssetDataFactory lists the kinds).
    using Type = unsigned;

    static constexpr std::string_view mSignature = "MM.AMD";

    /// No offset, no rotation, scale 1, no animation data, no name.
    explicit IMAssetData(Type type) : mType(type) {}
    /// The same type and transform, with a clone of every animation datum; the copy has no name.
    IMAssetData(const IMAssetData& other);
    IMAssetData& operator=(const IMAssetData&) = delete;
    virtual ~IMAssetData() = default;

    /// Reads or writes the body of the kind, in the stream's direction.
    virtual void Serialize(MStream& stream) = 0;
    /// A new node of the kind, named `nodeName`; empty when the kind cannot make one.
    virtual MRefCountPtr<MModelNode> CreateModelNode(const MString& nodeName) = 0;
    /// Makes the node's controllers from both animation-data lists, appends them to its mesh controllers and answers
    /// the longest cycle among them (0 without any). Asserts without a node.
    virtual float CreateAnimationCtrl(MSceneNode* node);

    /// The asset's node, carrying the asset and starting with its translation, rotation and scale as its model
    /// transform. Asserts when the kind makes no node.
    static MRefCountPtr<MModelNode> SCreateModelNode(MAssetDataPtr asset, const MString& nodeName);
    /// The same for the asset file of that name, loaded through the asset cache; the node and the asset learn the
    /// file's name. Asserts, with the file's name, when the file cannot be loaded, and when making the node needs the
    /// same file again (a group that holds itself).
    static MRefCountPtr<MModelNode> SCreateModelNode(const MString& file, const MString& nodeName);

    Type GetType() const { return mType; }

    const MVector3& GetTranslation() const { return mTranslation; }
    void SetTranslation(const MVector3& translation) { mTranslation = translation; }
    const MMatrix& GetRotation() const { return mRotation; }
    void SetRotation(const MMatrix& rotation) { mRotation = rotation; }
    const MVector3& GetScale() const { return mScale; }
    void SetScale(const MVector3& scale) { mScale = scale; }

    /// Data that the node itself plays.
    const MAnimationDataList& GetMeshAnimationData() const { return mMeshAnimationData; }
    /// Data that the node's materials play.
    const MAnimationDataList& GetMatlAnimationData() const { return mMatlAnimationData; }
    /// Appends the datum; false, and nothing added, for an empty pointer.
    bool AddMeshAnimationData(MAnimationDataPtr data);
    bool AddMatlAnimationData(MAnimationDataPtr data);
    /// Appends to `out` every datum of that type, in order.
    void GetMeshAnimDataByType(unsigned type, MAnimationDataList& out) const;
    void GetMatlAnimDataByType(unsigned type, MAnimationDataList& out) const;

    /// Has every datum, those of the node and then those of its materials, make its controller for the node, and
    /// appends those made to `controllers`, in order. Answers the longest cycle among them, 0 without any.
    float CreateAnimationCtrls(MSceneNode* node, MVector<MAnimationCtrlPtr>& controllers) const;

    /// The file that the data were loaded from; empty for data made otherwise.
    const MString& GetName() const { return mName; }
    void SetName(const MString& name) { mName = name; }

private:
    friend MStream& operator<<(MStream& stream, MAssetDataPtr& asset);

    Type mType;
    MVector3 mTranslation{0, 0, 0};
    MMatrix mRotation;
    MVector3 mScale{1, 1, 1};
    MAnimationDataList mMeshAnimationData;
    MAnimationDataList mMatlAnimationData;
    MString mName;
};

/// A whole asset file: the header ("MM.AMD", 1.19), the type code, translation, rotation, scale, both animation-data
/// lists and the body of the kind. Reading makes the asset through MAssetDataFactory and replaces the pointer;
/// writing asserts that there is an asset. A wrong signature, version or type raises the engine assertion, and so
/// does nesting too deep (MAssetLoadScope); a file cut short throws MIOException.
MStream& operator<<(MStream& stream, MAssetDataPtr& asset);

/// A nested asset takes at least its header.
template <>
inline constexpr size_t kMinStreamSize<MAssetDataPtr> = sizeof(unsigned) + IMAssetData::mSignature.size() +
                                                        2 * sizeof(int);

}  // namespace Fennibar
