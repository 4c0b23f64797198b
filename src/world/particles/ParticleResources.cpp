/*
 * Builds and caches what particle systems are made from: parsed definitions, sampled paths, shape
 * lists, pictures and texture sets. A lookup tries its map first, then reads below the root and
 * stores only what succeeded, so a name that failed is read anew on the next request. GetTextures
 * joins the texture side: it gathers a definition's pictures, then either divides a single one
 * into cells or copies several into one grid. Definitions, pictures and sets are counted
 * references shared with the callers, and Collect goes by that count to find what only the maps
 * still hold.
 */
#include "world/particles/ParticleResources.h"

#include <bit>

#include "engine/util/Clock.h"
#include "engine/util/Strings.h"
#include "pfs/FileSystemManager.h"
#include "pfs/Names.h"
#include "world/particles/ParticleLog.h"
#include "world/particles/ParticleMath.h"

namespace Zandrel {
namespace {

// InsertPslTexture refuses to combine several pictures for a definition of this version; a single
// one is still cut into cells.
constexpr int kAtlasVersion = 4;
// With 32 pictures GenPSTextureInfo makes its largest grid, 4 rows by 8 columns.
constexpr size_t kMostCombinedTextures = 32;

float Megabytes(uint64_t bytes) {
    return static_cast<float>(bytes) / (1 << 20);
}

bool ReadFile(const std::string& path, XBuffer& file) {
    return FileSystemManager::GetInstance().GetFileImage(path, file);
}

/// A definition's speeds along its path are meant for nNumPointFullPath points; this keeps them for another number.
void FitSpeedsToPath(PSL& definition, size_t pointCount) {
    // Without a positive count there is nothing to convert from, and the division below would have
    // no valid divisor. The -1 that selects the coarse spacing ends here too.
    if (definition.nNumPointFullPath <= 0) return;
    // A path of 150 points in place of 100 gives 1.5, so an emitter speed of 10 becomes 15 and
    // covers the same share of the path.
    const float factor = static_cast<float>(pointCount) / static_cast<float>(definition.nNumPointFullPath);
    definition.nEmitterSpeed = TruncateToInt(static_cast<float>(definition.nEmitterSpeed) * factor);
    if (definition.nMotionToPath) {
        definition.fSpeedMin *= factor;
        definition.fSpeedMax *= factor;
    }
    // Makes the factor 1 on the next call; otherwise the shared definition would be scaled again
    // by each GetPath.
    definition.nNumPointFullPath = static_cast<int>(pointCount);
}

}  // namespace

// PathOf joins its parts without adding a separator, so the root must end in a slash.
void ParticleResources::SetRoot(const std::string& directory) {
    mRoot = directory.ends_with('/') ? directory : directory + '/';
}

// Only the name is converted; root and folder go in as given, and the folder brings its own slash.
// With the root data/ the name fx\fire.psl in psl/ becomes data/psl/fx/fire.psl. The caches are
// keyed by the name as the caller wrote it, so two spellings of one file make two entries.
std::string ParticleResources::PathOf(const char* folder, const std::string& name) const {
    return mRoot + folder + replace(PFS::Lowered(name), "\\", "/");
}

// ---- Definitions, paths and shapes

XHardRef<PSL> ParticleResources::GetDefinition(const std::string& fileName) {
    if (const auto cached = mDefinitions.find(fileName); cached != mDefinitions.end()) return cached->second;

    // Filled outside the map, so that a half-parsed definition never becomes an entry.
    const XHardRef<PSL> definition(new PSL);
    if (LoadPSLFromFile(fileName, *definition)) return mDefinitions[fileName] = definition;
    mLastError = kParticleDefinitionError;
    PARTICLE_TRACE("ParticleManager::CreateParticleSystem()-- LoadPSLFromFile()-FAILED, fileName: %s\n\n",
                   fileName.c_str());
    return {};
}

bool ParticleResources::LoadPSLFromFile(const std::string& name, PSL& definition) const {
    const std::string path = PathOf("psl/", name);
    XBuffer file;
    if (!ReadFile(path, file)) {
        PARTICLE_TRACE("ParticleManager::LoadPSLFromFile()--ReadFile failed, fileName: %s\n", path.c_str());
        return false;
    }
    if (definition.Parse(file)) return true;
    PARTICLE_TRACE("ParticleManager::LoadPSLFromFile()--LoadPSLFromMem failed, fileName: %s\n", path.c_str());
    return false;
}

// The map keeps the points as sampled, while zoom, spin and mirroring go into a copy. Definitions
// that name the same file can thus transform it differently, and repeated calls do not add up.
std::optional<std::vector<POINT>> ParticleResources::GetPath(PSL& definition) {
    const std::string& name = definition.strFullPathFile;
    std::vector<POINT> points;
    if (const auto cached = mPaths.find(name); cached != mPaths.end()) {
        points = cached->second;
    } else if (LoadPathFromFile(definition, points)) {
        mPaths[name] = points;
    } else {
        mLastError = kParticlePathError;
        PARTICLE_TRACE("ParticleManager::CreateParticleSystem()-- LoadPathFromFile()-FAILED, fileName: %s\n",
                       name.c_str());
        return std::nullopt;
    }
    // Also for a cached path, since the definition may have been read after it. A second time changes nothing.
    FitSpeedsToPath(definition, points.size());
    TransformPoint(points, definition.fPathZoom, definition.fPathSpin, definition.nPathMirrorType);
    return points;
}

bool ParticleResources::LoadPathFromFile(const PSL& definition, std::vector<POINT>& points) const {
    const std::string path = PathOf("path/", definition.strFullPathFile);
    CPslPathObject file;
    if (!file.Load(path.c_str())) {
        PARTICLE_TRACE("ParticleManager::LoadPathFromFile()--ReadFile failed, fileName: %s\n", path.c_str());
        return false;
    }
    // The count only picks the spacing. How many points come out depends on the sampling, which is
    // why GetPath fits the speeds afterwards.
    auto samples =
        file.Sample(definition.nNumPointFullPath == -1 ? CPslPathObject::kCoarseSpacing : CPslPathObject::kFineSpacing);
    if (samples) points = std::move(*samples);
    return samples.has_value();
}

// The pointer leads into the map. A std::map does not move its entries when others are added, and
// Collect leaves shape lists alone, so it stays valid until Clear.
const std::vector<SHAPE>* ParticleResources::GetShapes(const std::string& fileName) {
    if (const auto cached = mShapeLists.find(fileName); cached != mShapeLists.end()) return &cached->second;

    std::vector<SHAPE> shapes;
    if (LoadShapeListFromFile(fileName, shapes)) return &(mShapeLists[fileName] = std::move(shapes));
    mLastError = kParticleShapeError;
    PARTICLE_TRACE("ParticleManager::CreateParticleSystem()-- LoadShapeListFromFile()-FAILED, fileName: %s\n",
                   fileName.c_str());
    return nullptr;
}

bool ParticleResources::LoadShapeListFromFile(const std::string& name, std::vector<SHAPE>& shapes) const {
    const std::string path = PathOf("vertex/", name);
    PSVertexsObject file;
    if (!file.Load(path.c_str())) {
        PARTICLE_TRACE("ParticleManager::LoadShapeListFromFile()--ReadFile failed, fileName: %s\n", path.c_str());
        return false;
    }
    shapes = std::move(file.shapes);
    return true;
}

// ---- Pictures

XHardRef<PSPICHANDLESTRUCT> ParticleResources::GetPicture(const std::string& name) {
    // A hit leaves lastUse as it was; GetTextures renews it.
    if (const auto cached = mPictures.find(name); cached != mPictures.end()) return cached->second;

    const XHardRef<PSPICHANDLESTRUCT> picture(new PSPICHANDLESTRUCT(mRenderer));
    if (LoadTextureFromFile(name, *picture)) return mPictures[name] = picture;
    mLastError = kParticleTextureError;
    PARTICLE_TRACE("ParticleManager::EnsureParticleSystemResouce()-- LoadTextureFromFile()-FAILED, fileName: %s\n",
                   name.c_str());
    return {};
}

// A cached picture wins over the new bytes and counts as success. Failure leaves the last error
// alone, unlike in GetPicture.
bool ParticleResources::AddPicture(const std::string& name, const XBuffer& file) {
    if (HasPicture(name)) return true;
    const XHardRef<PSPICHANDLESTRUCT> picture(new PSPICHANDLESTRUCT(mRenderer));
    if (!Decode(name, file, *picture)) return false;
    mPictures[name] = picture;
    return true;
}

bool ParticleResources::LoadTextureFromFile(const std::string& name, PSPICHANDLESTRUCT& picture) const {
    XBuffer file;
    if (ReadFile(TexturePath(name), file)) return Decode(name, file, picture);
    PARTICLE_LOG(Error, "ParticleManager::LoadTextureFromFile()--GetFileImage failed, fileName: %s\n",
                 TexturePath(name).c_str());
    return false;
}

// Overwrites the handle without freeing the old one, so a record that is filled again needs Free
// first, as in ReloadPictures. A handle of 0 means failure. The megabytes are those of the file,
// not of the decoded pixels.
bool ParticleResources::Decode(const std::string& name, const XBuffer& file, PSPICHANDLESTRUCT& picture) const {
    PictureInfo info{.name = TexturePath(name)};
    picture.handle = mRenderer.LoadPictureFromMem(file.constbegin(), static_cast<int>(file.size()), info);
    picture.megabytes = Megabytes(file.size());
    picture.lastUse = GetMilliSeconds();
    return picture.handle != 0;
}

// Refills the existing records instead of making new ones, so whoever shares a record sees the new
// handle. One failure does not stop the rest; its record is left with handle 0.
bool ParticleResources::ReloadPictures() {
    bool all = true;
    for (const auto& [name, picture] : mPictures) {
        PARTICLE_TRACE("ParticleManager::OnResetDevice()--PSPICHANDLESTRUCT--HardRef: %d\n",
                       static_cast<int>(picture.GetRef()));
        picture->Free();
        if (LoadTextureFromFile(name, *picture)) continue;
        mLastError = kParticleTextureError;
        PARTICLE_LOG(Error,
                     "ParticleManager::EnsureParticleSystemResouce()-- LoadTextureFromFile()-FAILED, fileName: %s\n",
                     name.c_str());
        all = false;
    }
    return all;
}

// ---- Texture sets

std::optional<ParticleTextures> ParticleResources::GetTextures(const std::string& definitionName,
                                                               const PSL& definition) {
    ParticleTextures textures;
    // With a cached set the pictures are gathered just to be held and marked as used; without one
    // they are also what the set is made from.
    if (const auto cached = mTextureSets.find(definitionName); cached != mTextureSets.end())
        textures.set = cached->second;

    for (const std::string& name : definition.textures) {
        if (textures.set && !HasPicture(name)) {
            PARTICLE_LOG(Error, "(%s)对应的大纹理存在，小纹理(%s)不存在。逻辑错误！", definitionName.c_str(),
                         name.c_str());
            continue;
        }
        const XHardRef<PSPICHANDLESTRUCT> picture = GetPicture(name);
        if (!picture) return std::nullopt;
        picture->lastUse = GetMilliSeconds();
        textures.pictures.push_back(picture);
    }

    if (!textures.set) textures.set = InsertPslTexture(definitionName, definition, textures.pictures);
    if (!textures.set) return std::nullopt;
    // A new set starts with lastUse 0 and would look long idle to Collect without this.
    textures.set->lastUse = GetMilliSeconds();
    return textures;
}

XHardRef<PSTEXTUREINFOSTRUCT> ParticleResources::InsertPslTexture(
    const std::string& definitionName, const PSL& definition,
    const std::vector<XHardRef<PSPICHANDLESTRUCT>>& pictures) {
    if (pictures.size() > 1 && definition.version == kAtlasVersion) {
        PARTICLE_TRACE("ParticleManager::InsertPslTexture(textureNum:%d, nVesion:%d)--Failed\n",
                       static_cast<int>(pictures.size()), definition.version);
    } else {
        const XHardRef<PSTEXTUREINFOSTRUCT> set(new PSTEXTUREINFOSTRUCT);
        // A single picture is taken as a sheet that holds all the cells, while several pictures
        // are one cell each. An empty list fails in GenPSTextureInfo.
        const bool made =
            pictures.size() == 1 ? CutIntoCells(definition, pictures.front(), *set) : GenPSTextureInfo(pictures, *set);
        if (made) return mTextureSets[definitionName] = set;
        PARTICLE_TRACE("ParticleManager::EnsureParticleSystemResouce()-- GenPSTextureInfo()-FAILED \n");
    }
    mLastError = kParticleTextureError;
    return {};
}

// Copies no pixels: the set shares the cached picture, and its megabytes stay 0 because that
// picture is counted in mPictures. A picture of 256 by 128 with 4 columns and 2 rows gives cells
// of 64 by 64. A remainder is dropped: 100 pixels in 3 columns give 33.
bool ParticleResources::CutIntoCells(const PSL& definition, const XHardRef<PSPICHANDLESTRUCT>& picture,
                                     PSTEXTUREINFOSTRUCT& set) const {
    PictureInfo info;
    if (!mRenderer.GetPictureInfo(picture->handle, info)) return false;
    // Rows and columns are divisors below, and a set promises at least 1 for all three.
    if (std::min({definition.nRowNum, definition.nColNum, definition.nTextureNum}) < 1) return false;
    set.picture = picture;
    set.rows = definition.nRowNum;
    set.columns = definition.nColNum;
    set.cellCount = definition.nTextureNum;
    set.cellWidth = info.width / set.columns;
    set.cellHeight = info.height / set.rows;
    return true;
}

// Combines pictures of one size into a grid whose sides are powers of two.
bool ParticleResources::GenPSTextureInfo(const std::vector<XHardRef<PSPICHANDLESTRUCT>>& pictures,
                                         PSTEXTUREINFOSTRUCT& set) const {
    if (pictures.empty() || pictures.size() > kMostCombinedTextures) return false;
    PictureInfo cell;
    // The result needs no test here, since the loop asks for the first picture again.
    mRenderer.GetPictureInfo(pictures.front()->handle, cell);
    for (const auto& picture : pictures) {
        PictureInfo info;
        if (!mRenderer.GetPictureInfo(picture->handle, info) || info.width != cell.width || info.height != cell.height)
            return false;
    }

    // The count is rounded up to a power of two, whose exponent this is. Five pictures give 8
    // cells and 3 doublings, hence 2 rows and 4 columns with three cells left over. An odd
    // doubling goes to the columns.
    const int doublings = std::countr_zero(std::bit_ceil(pictures.size()));
    set.rows = 1 << (doublings / 2);
    set.columns = 1 << (doublings - doublings / 2);
    set.cellCount = static_cast<int>(pictures.size());
    set.cellWidth = cell.width;
    set.cellHeight = cell.height;

    const bool has16Bits = cell.format == QVTEXFMT_A4R4G4B4 || cell.format == QVTEXFMT_R5G6B5;
    set.picture = XHardRef<PSPICHANDLESTRUCT>(new PSPICHANDLESTRUCT(mRenderer));
    set.picture->handle = mRenderer.NewPicture(cell.width * set.columns, cell.height * set.rows, nullptr,
                                               has16Bits ? QVTEXFMT_A4R4G4B4 : QVTEXFMT_A8R8G8B8);
    if (set.picture->handle == 0) return false;

    // Bytes in one pixel row of a cell: 64 pixels take 128 bytes in a 16-bit format and 256
    // otherwise.
    const int pitch = cell.width * (has16Bits ? 2 : 4);
    std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * static_cast<size_t>(cell.height));
    for (int i = 0; i < set.cellCount; ++i) {
        // In 4 columns of 64 by 64 cells, picture 5 lands in column 1 of row 1, at (64, 64).
        const CRECT place =
            CRECT(0, 0, cell.width, cell.height) + CPOINT(i % set.columns * cell.width, i / set.columns * cell.height);
        mRenderer.GetPictureData(pictures[static_cast<size_t>(i)]->handle, pixels.data(), pitch);
        mRenderer.SetPictureData(set.picture->handle, pixels.data(), pitch, &place);
    }
    // Counts the whole grid, left-over cells included, as the shift multiplies by rows times
    // columns. Five pictures of 64 by 64 at 4 bytes give 16384 << 3 bytes, or 0.125 megabytes.
    set.megabytes = Megabytes(uint64_t{pixels.size()} << doublings);
    return true;
}

// ---- Memory

float ParticleResources::GetMegabytesInUse() const {
    size_t bytes = mDefinitions.size() * sizeof(PSL);
    for (const auto& [name, points] : mPaths) bytes += points.size() * sizeof(POINT);
    for (const auto& [name, shapes] : mShapeLists) {
        for (const SHAPE& shape : shapes) bytes += sizeof shape + shape.vertices.size() * sizeof(FPOINT);
    }
    float total = Megabytes(bytes);
    // A set cut from a single picture adds 0 here, so that picture is counted once, in the next
    // loop.
    for (const auto& [name, set] : mTextureSets) total += set->megabytes;
    for (const auto& [name, picture] : mPictures) total += picture->megabytes;
    return total;
}

void ParticleResources::Collect(float idleSeconds) {
    // A count of 1 means that the map's own reference is the last.
    const auto isUnused = [](const auto& entry) { return entry.second.GetRef() == 1; };
    // With idleSeconds at 60, an unheld entry last used 90000 ms ago has been idle for 90 seconds
    // and goes.
    const auto isIdle = [&](const auto& entry) {
        return isUnused(entry) && static_cast<float>(GetMilliSeconds() - entry.second->lastUse) / 1000 > idleSeconds;
    };
    std::erase_if(mTextureSets, isIdle);  // First, since they hold pictures.
    std::erase_if(mPictures, isIdle);
    // Definitions get no idle time. Paths and shape lists are not collected at all and stay until
    // Clear.
    std::erase_if(mDefinitions, isUnused);
}

// Drops the maps' references only: a record that a system still holds lives on until it is
// released there. Pointers from GetShapes end here, though.
void ParticleResources::Clear() {
    for (const auto& [name, definition] : mDefinitions) {
        PARTICLE_TRACE("ParticleManager::Destroy()--PSL-HardRef: %d\n", static_cast<int>(definition.GetRef()));
    }
    mDefinitions.clear();
    mPaths.clear();
    mShapeLists.clear();
    mTextureSets.clear();
    mPictures.clear();
}

}  // namespace Zandrel
