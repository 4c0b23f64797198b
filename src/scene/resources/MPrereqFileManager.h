#pragma once

#include "render/IMResManager.h"

namespace Fennibar {

/// The bytes of files that a game needs before it starts, by name, each as it is stored. It keeps nothing past the
/// next trim that no user holds. Loading a missing file asserts.
class MPrereqFileManager final : public MSafeResManager<IMResBuffer, 0> {
public:
    static MPrereqFileManager* GetInstance();

    MSafeRefCountPtr<IMResBuffer> LoadResFromFileSystem(const MString& name, void* unused) override;
};

}  // namespace Fennibar
