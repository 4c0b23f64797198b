#include "render/textures/MFileCaches.h"

namespace Fennibar {

// The managers are never destroyed: a loading thread may still be at work while the process exits.

MImageFileManager* MImageFileManager::GetInstance() {
    static auto* const instance = new MImageFileManager;
    return instance;
}

MSafeRefCountPtr<IMResBuffer> MImageFileManager::LoadResFromFileSystem(const MString& name, void*) {
    const auto stream = OpenResourceFile(name);
    if (!stream->IsValid()) RaiseMissingResourceFile(name);
    return ReadResourceFile(*stream);
}

MAudioFileManager* MAudioFileManager::GetInstance() {
    static auto* const instance = new MAudioFileManager;
    return instance;
}

MSafeRefCountPtr<IMResBuffer> MAudioFileManager::LoadResFromFileSystem(const MString& name, void*) {
    const auto stream = OpenResourceFile(name);
    MAssert(stream->IsValid(), "音频文件缺失: %s", name.c_str());
    return ReadResourceFile(*stream);
}

}  // namespace Fennibar
