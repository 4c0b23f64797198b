#pragma once

#include "render/IMResManager.h"

namespace Fennibar {

/// The bytes of collision files ("MM.COL") by name, read whole and parsed by whoever asks. Any thread may ask; loading
/// a missing file asserts.
class MCollisionResManager final : public MSafeResManager<IMResBuffer, 5> {
public:
    /// The extension of collision files.
    static const MString COLLISION_FILE_EXT;

    static MCollisionResManager* GetInstance();

    MSafeRefCountPtr<IMResBuffer> LoadResFromFileSystem(const MString& name, void* unused) override;
};

}  // namespace Fennibar
