/*
 * Builds collision wrappers from files and streams. A stored wrapper is a file header, a type
 * number and then the wrapper's own data; on reading, the type number picks the class to create,
 * which then reads the rest itself. For a model, the collision file's name is derived from the
 * model's, and a missing file gives an empty wrapper instead of an assertion.
 */
#include "mesh/collision/IMCollisionWrapper.h"

#include <string_view>

#include "base/log/MAssert.h"
#include "pfs/streams/MFileStreamManager.h"
#include "scene/asset/MFileHeader.h"
#include "scene/io/MMemoryInputStream.h"
#include "scene/resources/MCollisionResManager.h"

namespace Fennibar {

namespace {

// While this is null, sprite-role wrappers cannot be made, and reading one from a stream asserts.
MCollisionWrapperFactory::SpriteWrapperMaker gSpriteWrapperMaker = nullptr;

}  // namespace

const MCString IMCollisionWrapper::mSignature("MM.COL");

void MCollisionObjWrapper::SetTransform(const MMatrix& transform) {
    // A wrapper made empty has no object until it is read, so a transform set before that is
    // dropped.
    if (mObject) mObject->SetTransform(transform);
}

void MCollisionObjWrapper::Serialize(MStream& stream) {
    stream << mObject;
}

CollisionWrapperPtr MCollisionWrapperFactory::CreateEmptyWrapper(int32_t type) {
    switch (type) {
        case IMCollisionWrapper::kStaticObject: return CollisionWrapperPtr(new MCollisionStaticObjWrapper);
        case IMCollisionWrapper::kAnimatedObject: return CollisionWrapperPtr(new MCollisionAnimObjWrapper);
        case IMCollisionWrapper::kSpriteRole:
            return gSpriteWrapperMaker ? gSpriteWrapperMaker() : CollisionWrapperPtr();
        default: return {};
    }
}

CollisionWrapperPtr MCollisionWrapperFactory::CreateStaticObjWrapper(const ObjectPtr& object) {
    return CollisionWrapperPtr(new MCollisionStaticObjWrapper(object));
}

CollisionWrapperPtr MCollisionWrapperFactory::CreateAnimObjWrapper(const ObjectPtr& object) {
    return CollisionWrapperPtr(new MCollisionAnimObjWrapper(object));
}

void MCollisionWrapperFactory::SetSpriteWrapperMaker(SpriteWrapperMaker maker) {
    gSpriteWrapperMaker = maker;
}

MStream& operator<<(MStream& stream, CollisionWrapperPtr& wrapper) {
    if (!stream.IsReading()) MAssert(wrapper, "no collision wrapper to write");
    SerializeFileHeader(stream, IMCollisionWrapper::mSignature);
    // The type is written as unsigned and cast back to signed on reading, which keeps its value.
    uint32_t type = stream.IsReading() ? 0 : uint32_t(wrapper->GetType());
    stream << type;
    if (stream.IsReading()) {
        CollisionWrapperPtr made = MCollisionWrapperFactory::CreateEmptyWrapper(int32_t(type));
        MAssert(made, "无法创建碰撞数据");
        // Reading replaces the caller's pointer with a new wrapper rather than filling the one it
        // held.
        wrapper = made;
    }
    wrapper->Serialize(stream);
    return stream;
}

CollisionWrapperPtr IMCollisionWrapper::CreateCollisionWrapper(const MString& name) {
    MSafeRefCountPtr<IMResBuffer> buffer;
    MCollisionResManager::GetInstance()->CreateOrRetrieve(name, buffer);
    // A name that yields no buffer asserts here, so callers that can expect a missing file must
    // check beforehand, as CreateModelCollisionWrapper does.
    MAssert(buffer, "%s", name.c_str());
    MMemoryInputStream stream(buffer);
    CollisionWrapperPtr wrapper;
    stream << wrapper;
    return wrapper;
}

// Keeps the folder and base name and swaps the extension, always joining with a backslash:
// "a/b/tree.mdl" gives folder "a/b" and base "tree", hence "a/b\tree.col".
MString IMCollisionWrapper::CollisionFileOf(const MString& modelFile) {
    const std::string_view file(modelFile.c_str(), modelFile.size());
    const size_t slash = file.find_last_of("/\\");
    const std::string_view folder = slash == std::string_view::npos ? file : file.substr(0, slash);
    const size_t dot = file.find_last_of('.');
    // The dot must come after the last slash; otherwise a dot in a folder name, as in "a.b/tree",
    // would pass for the extension.
    MAssert(dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash),
            "model file %s has no extension", modelFile.c_str());
    const size_t baseStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::string_view base = file.substr(baseStart, dot - baseStart);
    return MString(folder.data(), folder.size()) + "\\" + MString(base.data(), base.size()) + ".col";
}

CollisionWrapperPtr IMCollisionWrapper::CreateModelCollisionWrapper(const MString& modelFile) {
    const MString name = CollisionFileOf(modelFile);
    // The file is probed only when the cache lacks it. The probe stream serves just to learn
    // whether the file opens; the data is then fetched through the resource manager.
    if (!MCollisionResManager::GetInstance()->GetData(name)) {
        const MFileInputStreamPtr stream = MFileStreamManager::GetInstance()->CreateDefaultFileInputStream(name);
        if (!stream || !stream->IsValid()) return {};
    }
    return CreateCollisionWrapper(name);
}

}  // namespace Fennibar
