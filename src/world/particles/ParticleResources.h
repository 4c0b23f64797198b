#pragma once

#include <map>
#include <optional>
#include <string>

#include "world/particles/PSL.h"
#include "world/particles/ParticleFiles.h"
#include "world/particles/ParticleTextures.h"
#include "world/particles/ParticleTypes.h"

namespace Zandrel {

/// The particle manager's files, each read once and shared: definitions, textures, paths and shape lists. A getter
/// reads what is not cached yet; when that fails it logs, sets the last error and answers nothing.
class ParticleResources {
public:
    explicit ParticleResources(IBaseRenderer& renderer) : mRenderer(renderer) {}

    void SetRoot(const std::string& directory);
    std::string TexturePath(const std::string& name) const { return PathOf("texture/", name); }

    XHardRef<PSL> GetDefinition(const std::string& fileName);
    /// The definition's path, scaled, turned and mirrored as it says.
    std::optional<std::vector<POINT>> GetPath(PSL& definition);
    const std::vector<SHAPE>* GetShapes(const std::string& fileName);
    std::optional<ParticleTextures> GetTextures(const std::string& definitionName, const PSL& definition);

    bool HasTextureSet(const std::string& definitionName) const { return mTextureSets.contains(definitionName); }
    bool HasPicture(const std::string& name) const { return mPictures.contains(name); }
    /// Caches a texture whose file was read elsewhere, unless it is there already. False when it cannot be decoded.
    bool AddPicture(const std::string& name, const XBuffer& file);
    bool ReloadPictures();

    float GetMegabytesInUse() const;
    /// Frees the definitions that no system holds, and the textures too when none has asked for them in that time.
    void Collect(float idleSeconds);
    void Clear();

    int GetLastError() const { return mLastError; }

private:
    std::string PathOf(const char* folder, const std::string& name) const;

    bool LoadPSLFromFile(const std::string& name, PSL& definition) const;
    bool LoadTextureFromFile(const std::string& name, PSPICHANDLESTRUCT& picture) const;
    bool LoadPathFromFile(const PSL& definition, std::vector<POINT>& points) const;
    bool LoadShapeListFromFile(const std::string& name, std::vector<SHAPE>& shapes) const;
    bool Decode(const std::string& name, const XBuffer& file, PSPICHANDLESTRUCT& picture) const;

    XHardRef<PSPICHANDLESTRUCT> GetPicture(const std::string& name);
    XHardRef<PSTEXTUREINFOSTRUCT> InsertPslTexture(const std::string& definitionName, const PSL& definition,
                                                   const std::vector<XHardRef<PSPICHANDLESTRUCT>>& pictures);
    bool CutIntoCells(const PSL& definition, const XHardRef<PSPICHANDLESTRUCT>& picture,
                      PSTEXTUREINFOSTRUCT& set) const;
    bool GenPSTextureInfo(const std::vector<XHardRef<PSPICHANDLESTRUCT>>& pictures, PSTEXTUREINFOSTRUCT& set) const;

    IBaseRenderer& mRenderer;
    std::string mRoot = "/";
    int mLastError = kNoParticleError;

    std::map<std::string, XHardRef<PSL>> mDefinitions;
    std::map<std::string, XHardRef<PSTEXTUREINFOSTRUCT>> mTextureSets;  ///< By the definition's name.
    std::map<std::string, XHardRef<PSPICHANDLESTRUCT>> mPictures;
    std::map<std::string, std::vector<POINT>> mPaths;
    std::map<std::string, std::vector<SHAPE>> mShapeLists;
};

}  // namespace Zandrel
