#pragma once

#include "render/IMResManager.h"
#include "scene/asset/IMAssetData.h"

namespace Fennibar {

/// The process-wide cache of asset files ("MM.AMD") by name. Any thread may ask; a load holds the name on the
/// thread's load path, so that an asset that names itself or an ancestor fails at once.
class MAssetResManager final : public MSafeResManager<IMAssetData, 10> {
public:
    static MAssetResManager* GetInstance();

    /// Reads the file through the asset-file operator. Empty for a file cut short; a missing or damaged file, or one
    /// already being loaded on this thread, asserts.
    MAssetDataPtr LoadResFromFileSystem(const MString& name, void* userData) override;
};

}  // namespace Fennibar
