#include "scene/material/MStandardMatlResManager.h"

namespace Fennibar {

MStandardMatlResManager* MStandardMatlResManager::GetInstance() {
    // Never destroyed: a loading thread may still be at work while the process exits.
    static auto* const instance = new MStandardMatlResManager;
    return instance;
}

bool MStandardMatlResManager::CreateOrRetrieve(const MString& name, MFullLodMaterialDataPtr& out,
                                               bool createRenderInfo) {
    if (!MSafeResManager<MFullLodMaterialData, 5>::CreateOrRetrieve(name, out, nullptr)) return false;
    // A loaded material has its folder before anybody else can see it; only one made elsewhere gets it here.
    const MString directory = GetMaterialDirectory(name);
    if (directory.empty() || out->GetMatDir() != directory) out->SetMatDir(directory);
    if (createRenderInfo) out->CreateRenderInfo(out->IsMaterialTextureInMatDir());
    return true;
}

MFullLodMaterialDataPtr MStandardMatlResManager::LoadResFromFileSystem(const MString& name, void* userData) {
    MFullLodMaterialDataPtr data = MSafeResManager<MFullLodMaterialData, 5>::LoadResFromFileSystem(name, userData);
    if (data) data->SetMatDir(GetMaterialDirectory(name));
    return data;
}

MString GetMaterialDirectory(const MString& name) {
    const size_t separator = name.find_last_of("/\\");
    return separator == MString::npos ? MString() : MString(name.substr(0, separator));
}

}  // namespace Fennibar
