#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/geometry/Direction.h"
#include "engine/geometry/Geometry.h"
#include "pfs/XMarshal.h"

namespace Zandrel {

/// One movement of a layered model, such as "run": its timing, the layers that take part and the order in which
/// they are drawn. The file is described in docs/formats/sprites.md. A frame, direction or layer that does not
/// exist reads as 0 or empty, and writing it does nothing.
class Action : public PObject {
public:
    /// How many layers a drawing order can list.
    static constexpr int kMaxOrder = 8;

    struct Frame {
        int frameTime = 0;
        float startTime = 0;                        ///< As a fraction of the action's time.
        std::array<unsigned, QVDIR_COUNT> order{};  ///< Four bits for each place, the first drawn lowest.

        /// `layers` are `count` layer indices from 0 to 15, back to front.
        void SetOrder(int direction, const int* layers, int count);
        void GetOrder(int direction, int* layers, int count) const;

        bool operator==(const Frame&) const = default;
    };

    /// A frame borrowed from another action's animation.
    struct Link {
        std::string name;
        int lineFrame = 0;
    };

    void marshal(XOStream& out) const override;
    void unmarshal(const XIStream& in) override;

    /// Whether it has a time, a direction, a layer and a frame.
    bool IsValid() const { return mTime != 0 && mDirMask != 0 && mEquipMask != 0 && !mFrames.empty(); }

    /// In milliseconds.
    int GetTime() const { return mTime; }
    void SetTime(int time) { mTime = time; }
    int GetDamagePoint() const { return mDamagePoint; }
    void SetDamagePoint(int point) { mDamagePoint = point; }
    int GetEffectPoint() const { return mEffectPoint; }
    void SetEffectPoint(int point) { mEffectPoint = point; }
    int GetStride() const { return mStride; }
    void SetStride(int stride) { mStride = stride; }

    // The directions for which it exists.
    int GetDirMask() const { return mDirMask; }
    bool TestDir(int direction) const { return (mDirMask & Bit(direction)) != 0; }
    void SetDir(int direction) { mDirMask |= Bit(direction); }
    void ClearDir(int direction) { mDirMask &= ~Bit(direction); }

    // The layers that take part.
    int GetEquipMask() const { return mEquipMask; }
    void SetEquipMask(int mask) { mEquipMask = mask; }
    bool TestEquip(int layer) const { return (mEquipMask & Bit(layer)) != 0; }
    void SetEquip(int layer) { mEquipMask |= Bit(layer); }
    void ClearEquip(int layer) { mEquipMask &= ~Bit(layer); }

    /// Relative to the sprite's feet.
    CRECT GetBoundingBox(int direction) const;
    void SetBoundingBox(int direction, const CRECT& box);

    int GetFrameCount() const { return static_cast<int>(mFrames.size()); }
    /// New frames are copies of the last one.
    void SetFrameCount(int count);
    int GetFrameTime(int frame) const;
    void SetFrameTime(int frame, int time);
    float GetFrameStartTime(int frame) const;
    void SetFrameStartTime(int frame, float fraction);
    void GetFrameOrder(int frame, int direction, int* layers, int count) const;
    void SetFrameOrder(int frame, int direction, const int* layers, int count);
    /// The last frame that starts before that fraction of the time; 0 when none does.
    int GetFrameAt(float fraction) const;

    /// Whether the frames are links, and the action has no animation of its own.
    bool IsInd() const { return mInd == 1; }
    void SetInd(bool linked) { mInd = linked; }
    /// Does nothing unless the action is linked.
    void SetFrameLink(int frame, const std::string& name, int lineFrame);
    const std::string& GetLinkName(int frame) const { return GetLink(frame).name; }
    /// The frame within the linked animation; `frame` itself in an action that is not linked.
    int GetLineFrame(int frame) const { return mInd != 0 ? GetLink(frame).lineFrame : frame; }

private:
    static constexpr int Bit(int index) { return index >= 0 && index < 32 ? 1 << index : 0; }

    bool HasFrame(int frame) const { return frame >= 0 && frame < GetFrameCount(); }
    const Link& GetLink(int frame) const;

    int mTime = 0;
    int mDamagePoint = 0;
    int mEffectPoint = 0;
    int mDirMask = 0;
    int mEquipMask = 0;
    int mStride = 0;
    std::vector<Frame> mFrames;
    int mInd = 0;
    std::vector<Link> mLinks;
    std::array<CRECT, QVDIR_COUNT> mBoxes;
};

}  // namespace Zandrel
