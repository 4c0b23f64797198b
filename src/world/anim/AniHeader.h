#pragma once

#include <cstdint>
#include <span>

#include "draw/DrawTypes.h"
#include "world/anim/AniTypes.h"

namespace Zandrel {

/// What a pack file and the animation made from it both say about the animation as a whole. Points and
/// rectangles are relative to its anchor.
class AniHeader {
public:
    /// Carried along; nothing interprets it.
    int GetFileFmt() const { return mFileFormat; }
    void SetFileFmt(int format) { mFileFormat = format; }
    QVTEXTURE_FORMAT GetTexFmt() const { return mTextureFormat; }
    void SetTexFmt(QVTEXTURE_FORMAT format) { mTextureFormat = format; }
    QVTEXTURE_BLENDMODE GetBlend() const { return mBlend; }
    void SetBlend(QVTEXTURE_BLENDMODE blend) { mBlend = blend; }
    /// Of one pass over all frames, in milliseconds.
    int GetPlayTime() const { return mPlayTime; }
    void SetPlayTime(int milliseconds) { mPlayTime = milliseconds; }
    /// Whole milliseconds for each frame; 0 when there are no frames or no time.
    int GetFrameTime() const { return m_nFrame > 0 && mPlayTime > 0 ? mPlayTime / m_nFrame : 0; }
    /// Pieces in each frame, and frames in each direction.
    int GetRegionCount() const { return m_nRegion; }
    int GetFrameCount() const { return m_nFrame; }

    const QVBase& GetBase() const { return mBase; }
    void SetBase(const QVBase& base) { mBase = base; }
    const CRECT& GetBorder() const { return mBorder; }
    void SetBorder(const CRECT& border) { mBorder = border; }
    QVEFFECT_BIND_TYPE GetEffectBindType() const { return mBindType; }
    void SetEffectBindType(QVEFFECT_BIND_TYPE type) { mBindType = type; }
    /// The least QVCOMPUTERCONFIGTYPE at which effects draw it.
    int GetSystemLevel() const { return mSystemLevel; }
    void SetSystemLevel(int level) { mSystemLevel = level; }

    QVANIDIRECTION_MODE GetDirMode() const { return mDirMode; }
    /// Bit d is set when direction d can be shown.
    uint8_t GetDirMask() const;
    /// True for all directions in the modes that show all eight; otherwise only for the stored ones.
    bool TestDir(int direction) const;
    /// Whether the pieces of that direction are another's, to be flipped about the anchor.
    bool IsMirrored(int direction) const;
    /// In the order of the file.
    std::span<const int> GetStoredDirections() const;

protected:
    /// The stored direction whose pieces show `direction`; it need not be stored at all.
    int SourceDirection(int direction) const;

    int mFileFormat = 0;
    QVTEXTURE_FORMAT mTextureFormat = QVTEXFMT_DEFAULT;
    QVTEXTURE_BLENDMODE mBlend = QVTEXBM_DEFAULT;
    int mPlayTime = 0;
    int m_nRegion = 0;
    int m_nFrame = 0;
    QVANIDIRECTION_MODE mDirMode = QVANIDM_NULL;
    int mSystemLevel = 0;
    QVEFFECT_BIND_TYPE mBindType = QVEBT_ORIGIN;
    QVBase mBase = kDefaultBase;
    CRECT mBorder;
};

}  // namespace Zandrel
