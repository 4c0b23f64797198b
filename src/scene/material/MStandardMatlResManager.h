#pragma once

#include "render/IMResManager.h"
#include "scene/material/MStandardMaterialData.h"

namespace Fennibar {

/// The process-wide cache of "MM.MAT" files: one shared material per file name, its folder set on every hand-out.
/// Any thread may ask without binding textures; binding them belongs to the render thread.
class MStandardMatlResManager final : public MSafeResManager<MFullLodMaterialData, 5> {
public:
    static MStandardMatlResManager* GetInstance();

    /// The material of a file, loaded on a miss, with its folder (the name up to its last slash or backslash) set;
    /// with `createRenderInfo` also its diffuse textures bound, found in that folder while the material says its
    /// textures are there. False when the file is cut short; a missing file, a damaged one or a name without a folder
    /// asserts.
    bool CreateOrRetrieve(const MString& name, MFullLodMaterialDataPtr& out, bool createRenderInfo);

    using MSafeResManager<MFullLodMaterialData, 5>::CreateOrRetrieve;

    /// Reads a file through the generic loader and gives the material its folder.
    MFullLodMaterialDataPtr LoadResFromFileSystem(const MString& name, void* userData) override;
};

/// The text of a path before its last slash or backslash; empty without either.
MString GetMaterialDirectory(const MString& name);

}  // namespace Fennibar
