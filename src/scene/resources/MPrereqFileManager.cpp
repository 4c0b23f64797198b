#include "scene/resources/MPrereqFileManager.h"

namespace Fennibar {

MPrereqFileManager* MPrereqFileManager::GetInstance() {
    // Never destroyed: a loading thread may still be at work while the process exits.
    static auto* const instance = new MPrereqFileManager;
    return instance;
}

MSafeRefCountPtr<IMResBuffer> MPrereqFileManager::LoadResFromFileSystem(const MString& name, void*) {
    const auto stream = OpenResourceFile(name);
    MAssert(stream->IsValid());
    return ReadResourceFile(*stream);
}

}  // namespace Fennibar
