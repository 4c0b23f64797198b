#include "scene/resources/MCollisionResManager.h"

namespace Fennibar {

const MString MCollisionResManager::COLLISION_FILE_EXT = ".col";

MCollisionResManager* MCollisionResManager::GetInstance() {
    // Never destroyed: a loading thread may still be at work while the process exits.
    static auto* const instance = new MCollisionResManager;
    return instance;
}

MSafeRefCountPtr<IMResBuffer> MCollisionResManager::LoadResFromFileSystem(const MString& name, void*) {
    const auto stream = OpenResourceFile(name);
    MAssert(stream->IsValid());
    return ReadResourceFile(*stream);
}

}  // namespace Fennibar
