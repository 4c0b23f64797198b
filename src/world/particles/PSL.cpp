/*
 * Turns the bytes of a definition file into a PSL. Parse splits them into lines, takes the version
 * from the first one that counts, gathers the keys and values in a map, and only then fills the
 * fields through the key tables. The version decides how forces are read, whether the atlas keys
 * count and when the random spin is dropped. Blend modes stay plain numbers in the PSL, and the
 * two lookups at the end translate them for the renderer.
 */
#include "world/particles/PSL.h"

#include <strings.h>

#include "pfs/Names.h"
#include "pfs/XBuffer.h"
#include "world/particles/ParticleLog.h"
#include "world/particles/ValueMap.h"

namespace Zandrel {
namespace {

constexpr size_t kMaxLineLength = 255;
constexpr int kMaxLines = 1000;
constexpr int kNewestVersion = 4;

template <class T>
struct Key {
    const char* name;
    T PSL::*field;
};
// The field's own name is also the key looked up in the file, so renaming a field stops existing
// files from setting it.
#define KEY(field) \
    { #field, &PSL::field }
constexpr Key<int> kIntegerKeys[] = {
    KEY(nAbsrtactPsl),
    KEY(nDirMotion),
    KEY(nPSConfigReq),
    KEY(nMoveType),
    KEY(nSysMaxParticles),
    KEY(rctMaxBoxL),
    KEY(rctMaxBoxT),
    KEY(rctMaxBoxR),
    KEY(rctMaxBoxB),
    KEY(nInterfacePsl),
    KEY(nSkillEffectSpritePoint),
    KEY(nPosType),
    KEY(bEmitterType),
    KEY(nEmissionRate),
    KEY(bParFillMode),
    KEY(nSysPosRadiusX),
    KEY(nSysPosRadiusY),
    KEY(nRctLeft),
    KEY(nRctTop),
    KEY(nRctRight),
    KEY(nRctBottom),
    KEY(bPathOrder),
    KEY(nEmitterSpeed),
    KEY(nParticlePathInitPosType),
    KEY(nPathMirrorType),
    KEY(nNumPointFullPath),
    KEY(nMotionToPath),
    KEY(bTrackFx),
    KEY(nAlignToHole),
    KEY(nParticleSizeRandType),
    KEY(nParticleRandAngle),
    KEY(nAlignToMotion),
    KEY(nAlignToPath),
    KEY(nAlignToEmitter),
    KEY(nParticleRandAngleSelf),
    KEY(nParAlphaStrt),
    KEY(nParAlphaMid),
    KEY(nParAlphaEnd),
    KEY(bParticleColorChange),
    KEY(bParticleColorRand),
    KEY(nParColorStrtR),
    KEY(nParColorStrtG),
    KEY(nParColorStrtB),
    KEY(nParColorEndR),
    KEY(nParColorEndG),
    KEY(nParColorEndB),
    KEY(nDestBlendMode),
    KEY(bUVmirrorh),
    KEY(bUVmirrorv),
    KEY(bParticleAniTextureIndex1),
    KEY(bSingleParticleAni),
    KEY(nAniPlaySpeed),
};
constexpr Key<float> kFloatKeys[] = {
    KEY(fSysLife),
    KEY(fPSLzoom),
    KEY(ptInterfacialCenterX),
    KEY(ptInterfacialCenterY),
    KEY(fPointX0),
    KEY(fPointY0),
    KEY(fPointX1),
    KEY(fPointY1),
    KEY(fEmitterSpin),
    KEY(pointEmitterSpinCentX),
    KEY(pointEmitterSpinCentY),
    KEY(fPathZoom),
    KEY(fPathSpin),
    KEY(fParticleLifeMin),
    KEY(fParticleLifeMax),
    KEY(fEmissionDirection),
    KEY(fEmissionSpread),
    KEY(fSpeedMin),
    KEY(fSpeedMax),
    KEY(fGravity),
    KEY(fGravityRand),
    KEY(fRadialAcc),
    KEY(fRadialAccRand),
    KEY(fTangAcc),
    KEY(fTangAccRand),
    KEY(pointParticleHoleX),
    KEY(pointParticleHoleY),
    KEY(fParSizeStrtX),
    KEY(fParSizeStrtY),
    KEY(fParSizeEndX),
    KEY(fParSizeEndY),
    KEY(fParSizeVar),
    KEY(fSizeRandom),
    KEY(fParSpinStrt),
    KEY(fParSpinEnd),
    KEY(fParSpinVar),
    KEY(fSpinRandom),
    KEY(fRotateCentX),
    KEY(fRotateCentY),
    KEY(fAlignToMotionAngle),
    KEY(fParAngleStrt),
    KEY(fParAngleEnd),
    KEY(fParAngleVar),
    KEY(fAngleRandom),
    KEY(fParAlphaVar),
    KEY(fParAlphaMidTime),
    KEY(fParColorVar),
    KEY(fAniSpeedRand),
};
// Read for version 4 alone; for older files the atlas keeps its default of a single cell.
constexpr Key<int> kAtlasKeys[] = {KEY(nRowNum), KEY(nColNum), KEY(nTextureNum)};
#undef KEY

// Searched both ways: Parse turns a name into its number, and TextureOperation turns the number
// into the renderer's operation. D3DTOP_ADD becomes 7, and 7 becomes QVTOP_ADD.
constexpr struct {
    const char* name;
    int number;
    QVTEXCOLORBLEND_TYPE operation;
} kTextureOperations[] = {
    {"D3DTOP_MODULATE", 4, QVTOP_MODULATE},     {"D3DTOP_SELECTARG1", 2, QVTOP_SELECTARG1},
    {"D3DTOP_SELECTARG2", 3, QVTOP_SELECTARG2}, {"D3DTOP_ADD", 7, QVTOP_ADD},
    {"D3DTOP_SUBTRACT", 10, QVTOP_SUBTRACT},    {"D3DTOP_ADDSMOOTH", 11, QVTOP_ADDSMOOTH},
    {"D3DTOP_ADDSIGNED", 8, QVTOP_ADDSIGNED},   {"D3DTOP_MODULATE2X", 5, QVTOP_MODULATE2X},
};

constexpr struct {
    int number;
    QVTEXTURE_BLENDMODE mode;
} kFrameBlends[] = {{2, QVTEXBM_ADDITIVE_ALPHA}, {3, QVTEXBM_ADDITIVE}, {6, QVTEXBM_MODULATE}};

/// The lines that count, made of the low byte of each 16-bit unit.
std::vector<std::string> ReadLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    int seen = 0;
    // Reading stops for good at a line of more than 255 characters, which is dropped, or after
    // 1000 lines, blank ones included. A last line without a line break is not added either.
    for (size_t at = 0; at + 1 < bytes.size() && seen < kMaxLines && line.size() <= kMaxLineLength; at += 2) {
        if (bytes[at] != '\n') {
            line += bytes[at];
            continue;
        }
        ++seen;
        // A blank line may still hold a carriage return.
        if (line.size() > 1) lines.push_back(line);
        line.clear();
    }
    return lines;
}

/// 0 when the line is no header.
int VersionOf(const std::string& header) {
    for (int version = 1; version <= kNewestVersion; ++version) {
        // The tag may stand anywhere in the line, so a byte order mark before it does not matter.
        if (header.find("[ParticleSystem " + std::to_string(version) + ".00]") == header.npos) continue;
        PARTICLE_TRACE("ParticleManager::LoadPSLFromMem()--%d.00 \n", version);
        return version;
    }
    return 0;
}

std::string_view TrimSpaces(std::string_view text) {
    // In empty or all-space text both searches give npos; the min here and the wrap of npos + 1 to
    // 0 below then yield an empty view.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

bool CollectValues(const std::vector<std::string>& lines, ValueMap& values) {
    for (std::string_view rest : lines) {
        const std::string_view key = PluckFirstField(rest, "=");
        if (values.contains(key)) return false;
        values.emplace(TrimSpaces(key), TrimSpaces(rest));
    }
    return true;
}

/// The first version gives each force as a range, of which only the middle is used.
void ReadForceRange(const ValueMap& values, const std::string& name, float& force) {
    // A bound missing from the file counts as 0: a minimum of 10 and a maximum of 30 give 20, but
    // that maximum alone gives 15.
    float low = 0;
    float high = 0;
    ReadProperty(values, name + "Min", low);
    ReadProperty(values, name + "Max", high);
    force = (low + high) / 2;
}

// Ignores the case of the name. An unknown or missing one leaves `number` as it was.
void ReadBlendModeProperty(const ValueMap& values, std::string_view key, int& number) {
    std::string name;
    if (!ReadProperty(values, key, name)) return;
    for (const auto& known : kTextureOperations) {
        if (strcasecmp(name.c_str(), known.name) != 0) continue;
        number = known.number;
        return;
    }
    PARTICLE_LOG(Debug, "ReadBlendModeProperty()--可使用的参数没有找到\n");
}

// Without a positive "TextureNum" the list is empty, and Parse puts it in place of even the
// default texture.
std::vector<std::string> ReadTextureNames(const ValueMap& values) {
    constexpr size_t kIndexDigits = 2;
    int count = 0;
    ReadProperty(values, "TextureNum", count);

    std::vector<std::string> names;
    for (int i = 0; i < std::min(count, kMaxLines); ++i) {
        std::string name;
        // Only two digits of the index are used, so index 100 reads "Texture10" again. A missing
        // name is skipped, and later ones move up.
        if (!ReadProperty(values, "Texture" + std::to_string(i).substr(0, kIndexDigits), name)) continue;
        names.push_back(PFS::Lowered(name));
    }
    return names;
}

}  // namespace

// A key absent from the file leaves its field alone, so the defaults hold only in a fresh PSL. On
// failure nothing but `version` has changed.
bool PSL::Parse(const XBuffer& file) {
    const std::vector<std::string> lines = ReadLines(file.view());
    version = lines.empty() ? 0 : VersionOf(lines.front());
    ValueMap values;
    if (version == 0 || !CollectValues(lines, values)) {
        PARTICLE_TRACE("ParticleManager::LoadPSLFromMem()--\n");
        return false;
    }
    const auto read = [&](const auto& keys) {
        for (const auto& key : keys) ReadProperty(values, key.name, this->*key.field);
    };

    // Runs before the tables, so a plain "fGravity" in the same file still wins over the range.
    if (version == 1) {
        ReadForceRange(values, "fGravity", fGravity);
        ReadForceRange(values, "fRadialAcc", fRadialAcc);
        ReadForceRange(values, "fTangAcc", fTangAcc);
    }
    read(kIntegerKeys);
    read(kFloatKeys);
    // Must follow both tables, since it tests a value from one and overrides a value from the
    // other. With nParticleRandAngle at 1, an fSpinRandom of 30 becomes 0 in version 2 but stays
    // 30 in version 3.
    if (version <= 2 && nParticleRandAngle == 1) fSpinRandom = 0;
    if (version == kNewestVersion) read(kAtlasKeys);
    if (IsShapeSystem()) ReadProperty(values, "strVtxsObjectPath", strVtxsObjectPath);
    if (nPosType == kPath) ReadProperty(values, "strFullPathFile", strFullPathFile);
    ReadBlendModeProperty(values, "BlendMode", BlendMode);
    textures = ReadTextureNames(values);
    return true;
}

// A number outside the table falls back to modulation.
QVTEXCOLORBLEND_TYPE PSL::TextureOperation() const {
    for (const auto& known : kTextureOperations) {
        if (known.number == BlendMode) return known.operation;
    }
    return QVTOP_MODULATE;
}

std::optional<QVTEXTURE_BLENDMODE> PSL::FrameBlend() const {
    for (const auto& known : kFrameBlends) {
        if (known.number == nDestBlendMode) return known.mode;
    }
    return std::nullopt;
}

}  // namespace Zandrel
