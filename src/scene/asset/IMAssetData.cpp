/*
 * Builds scene nodes from asset data and carries that data to and from streams. The stream
 * operator checks the file header, has the factory make an object for the stored type code, fills
 * the fields shared by all kinds and then hands over to the kind's own Serialize. Creation by file
 * name first gets the asset from the resource manager, then uses the overload that takes an asset
 * and passes its transform to the new node. Animation data stay in the asset, while controllers
 * are made from them separately for each node.
 */
#include "scene/asset/IMAssetData.h"

#include <algorithm>

#include "base/log/MAssert.h"
#include "scene/asset/MAssetDataFactory.h"
#include "scene/asset/MAssetLoadScope.h"
#include "scene/asset/MFileHeader.h"
#include "scene/nodes/MModelNode.h"
#include "scene/resources/MAssetResManager.h"

namespace Fennibar {
namespace {

// Each entry is dereferenced unchecked, so the list must hold no empty pointers; Append keeps them
// out for the Add methods.
MAnimationDataList CloneAll(const MAnimationDataList& list) {
    MAnimationDataList clones;
    clones.reserve(list.size());
    for (const MAnimationDataPtr& data : list) clones.push_back(data->Clone());
    return clones;
}

bool Append(MAnimationDataList& list, MAnimationDataPtr data) {
    if (!data) return false;
    list.push_back(std::move(data));
    return true;
}

// Hands out the asset's own data, not clones, and leaves whatever `out` already holds.
void SelectByType(const MAnimationDataList& list, unsigned type, MAnimationDataList& out) {
    for (const MAnimationDataPtr& data : list) {
        if (static_cast<unsigned>(data->GetType()) == type) out.push_back(data);
    }
}

}  // namespace

IMAssetData::IMAssetData(const IMAssetData& other)
    : mType(other.mType),
      mTranslation(other.mTranslation),
      mRotation(other.mRotation),
      mScale(other.mScale),
      mMeshAnimationData(CloneAll(other.mMeshAnimationData)),
      mMatlAnimationData(CloneAll(other.mMatlAnimationData)) {}

bool IMAssetData::AddMeshAnimationData(MAnimationDataPtr data) {
    return Append(mMeshAnimationData, std::move(data));
}

bool IMAssetData::AddMatlAnimationData(MAnimationDataPtr data) {
    return Append(mMatlAnimationData, std::move(data));
}

void IMAssetData::GetMeshAnimDataByType(unsigned type, MAnimationDataList& out) const {
    SelectByType(mMeshAnimationData, type, out);
}

void IMAssetData::GetMatlAnimDataByType(unsigned type, MAnimationDataList& out) const {
    SelectByType(mMatlAnimationData, type, out);
}

float IMAssetData::CreateAnimationCtrls(MSceneNode* node, MVector<MAnimationCtrlPtr>& controllers) const {
    float longest = 0;
    for (const MAnimationDataList* list : {&mMeshAnimationData, &mMatlAnimationData}) {
        for (const MAnimationDataPtr& data : *list) {
            MAnimationCtrlPtr controller = data->CreateAnimCtrl(node);
            // A datum may make no controller for this node; it is passed over and has no part in
            // the longest time.
            if (!controller) continue;
            // Read before the move below empties the pointer. Times of 2, 5 and 3 give 5.
            longest = std::max(longest, controller->GetMaxAnimTime());
            controllers.push_back(std::move(controller));
        }
    }
    return longest;
}

float IMAssetData::CreateAnimationCtrl(MSceneNode* node) {
    MAssert(node, "animation controllers for no node");
    return CreateAnimationCtrls(node, node->GetMeshAnimCtrls());
}

MModelNodePtr IMAssetData::SCreateModelNode(MAssetDataPtr asset, const MString& nodeName) {
    MAssert(asset);
    MModelNodePtr node = asset->CreateModelNode(nodeName);
    // Stops here when the kind made no node, since the calls below go straight through the
    // pointer.
    MAssert(node, "asset %s made no node %s", asset->GetName().c_str(), nodeName.c_str());
    node->AttachAssetData(asset);
    node->SetModelTrans(asset->GetTranslation());
    node->SetModelRotation(asset->GetRotation());
    node->SetModelScale(asset->GetScale());
    return node;
}

MModelNodePtr IMAssetData::SCreateModelNode(const MString& file, const MString& nodeName) {
    MAssetDataPtr asset;
    const bool loaded = MAssetResManager::GetInstance()->CreateOrRetrieve(file, asset);
    MAssert(loaded && asset, "%s", file.c_str());
    // From here on the file is on this thread's load path, so that a member naming the file again fails at once. The
    // load above holds it itself while it reads.
    const MAssetLoadScope scope(file);
    // Named before the node is made, so that CreateModelNode and the assertion on its result
    // already see the file's name.
    asset->SetName(file);
    MModelNodePtr node = SCreateModelNode(asset, nodeName);
    node->SetResFileName(file);
    return node;
}

MStream& operator<<(MStream& stream, MAssetDataPtr& asset) {
    // Takes one nesting level for this record, when writing as well as reading. A body that
    // streams another asset enters this operator again and takes the next level.
    const MAssetLoadScope nested;
    SerializeFileHeader(stream, IMAssetData::mSignature);
    MAssert(stream.IsReading() || asset);

    // The 0 is only a placeholder when reading, replaced by the code from the stream on the next
    // line.
    IMAssetData::Type type = stream.IsReading() ? 0 : asset->GetType();
    stream << type;
    // Reading fills a fresh object and leaves the caller's pointer alone until the end, so an
    // exception midway keeps the old asset in place and drops the half-read one.
    MAssetDataPtr transferred = stream.IsReading() ? MAssetDataPtr(MAssetDataFactory::CreateAssetData(type)) : asset;
    MAssert(transferred);

    IMAssetData& data = *transferred;
    // The order of these fields is the file layout: the body comes last, and changing the order
    // would make existing files unreadable.
    stream << data.mTranslation << data.mRotation << data.mScale;
    stream << data.mMeshAnimationData << data.mMatlAnimationData;
    data.Serialize(stream);
    asset = std::move(transferred);
    return stream;
}

}  // namespace Fennibar
