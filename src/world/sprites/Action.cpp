/*
 * Stores, loads and looks up the timing, drawing orders, links and boxes of one action. Accessors
 * by frame or direction check the index first. SetOrder packs a drawing order into one word and
 * GetOrder unpacks it. marshal writes the newest layout, while unmarshal starts from a fresh
 * Action and also reads older versions, leaving what they lack at its default. Links lie in a list
 * beside the frames, sized when a linked action is loaded or a link is set.
 */
#include "world/sprites/Action.h"

namespace Zandrel {

namespace {

constexpr int kVersionWithLinks = 6;
constexpr int kVersionWithBoxes = 7;
constexpr int kVersionWithoutPoints = 8;
constexpr int kNewestVersion = 8;

constexpr size_t kLegacyPointsSize = 40;
constexpr size_t kFrameRecordSize = 40;
constexpr int kBitsPerPlace = 4;
constexpr unsigned kPlaceMask = 15;

bool IsDirection(int direction) {
    return direction >= 0 && direction < QVDIR_COUNT;
}

}  // namespace

void Action::Frame::SetOrder(int direction, const int* layers, int count) {
    if (!IsDirection(direction)) return;
    order[direction] = 0;
    // The layers 2, 5, 1 become 0x152. An index above 15 would spill into the next place, and
    // places past the eighth are dropped.
    for (int i = 0; i < std::min(count, kMaxOrder); ++i) {
        order[direction] |= static_cast<unsigned>(layers[i]) << (kBitsPerPlace * i);
    }
}

void Action::Frame::GetOrder(int direction, int* layers, int count) const {
    unsigned word = IsDirection(direction) ? order[direction] : 0;
    // Eight places use up the 32 bits, so a larger count gets 0 for the rest.
    for (int i = 0; i < count; ++i, word >>= kBitsPerPlace) layers[i] = static_cast<int>(word & kPlaceMask);
}

void Action::marshal(XOStream& out) const {
    out << kNewestVersion << mTime << mDamagePoint << mEffectPoint << mDirMask << mEquipMask << mStride;
    out << GetFrameCount();
    for (const Frame& frame : mFrames) {
        out << frame.frameTime << frame.startTime;
        for (const unsigned word : frame.order) out << word;
    }
    out << mInd;
    // Frames without a stored link are written with an empty name and frame 0, so the reader finds
    // as many links as frames.
    for (int frame = 0; mInd != 0 && frame < GetFrameCount(); ++frame) {
        out.WriteUnitString(GetLinkName(frame)) << GetLineFrame(frame);
    }
    for (const CRECT& box : mBoxes) out << box;
}

void Action::unmarshal(const XIStream& in) {
    *this = Action();
    const int version = in.Read<int>();
    in >> mTime >> mDamagePoint >> mEffectPoint >> mDirMask >> mEquipMask;
    if (version < kVersionWithoutPoints) in.ReadBytes(kLegacyPointsSize);
    in >> mStride;
    mFrames.resize(in.ReadCount(kFrameRecordSize));
    for (Frame& frame : mFrames) {
        in >> frame.frameTime >> frame.startTime;
        for (unsigned& word : frame.order) in >> word;
    }

    if (version < kVersionWithLinks) return;
    in >> mInd;
    if (mInd != 0) mLinks.resize(mFrames.size());
    for (Link& link : mLinks) in >> link.name >> link.lineFrame;

    if (version < kVersionWithBoxes) return;
    for (CRECT& box : mBoxes) {
        in >> box;
        // Sides stored the wrong way round are exchanged, so that a loaded box has no negative
        // width or height.
        if (box.left > box.right) std::swap(box.left, box.right);
        if (box.top > box.bottom) std::swap(box.top, box.bottom);
    }
}

CRECT Action::GetBoundingBox(int direction) const {
    return IsDirection(direction) ? mBoxes[direction] : CRECT();
}

void Action::SetBoundingBox(int direction, const CRECT& box) {
    if (IsDirection(direction)) mBoxes[direction] = box;
}

void Action::SetFrameCount(int count) {
    if (count < 0) return;
    const Frame last = mFrames.empty() ? Frame() : mFrames.back();
    mFrames.resize(static_cast<size_t>(count), last);
}

int Action::GetFrameTime(int frame) const {
    return HasFrame(frame) ? mFrames[frame].frameTime : 0;
}

void Action::SetFrameTime(int frame, int time) {
    if (HasFrame(frame)) mFrames[frame].frameTime = time;
}

float Action::GetFrameStartTime(int frame) const {
    return HasFrame(frame) ? mFrames[frame].startTime : 0;
}

void Action::SetFrameStartTime(int frame, float fraction) {
    if (HasFrame(frame)) mFrames[frame].startTime = fraction;
}

void Action::GetFrameOrder(int frame, int direction, int* layers, int count) const {
    static constexpr Frame kNoFrame;
    (HasFrame(frame) ? mFrames[frame] : kNoFrame).GetOrder(direction, layers, count);
}

void Action::SetFrameOrder(int frame, int direction, const int* layers, int count) {
    if (HasFrame(frame)) mFrames[frame].SetOrder(direction, layers, count);
}

int Action::GetFrameAt(float fraction) const {
    for (int frame = GetFrameCount() - 1; frame > 0; --frame) {
        // The comparison is strict: with starts 0, 0.25 and 0.5 the fraction 0.5 still gives frame
        // 1. Frame 0 needs no test, being the answer when nothing else fits.
        if (mFrames[frame].startTime < fraction) return frame;
    }
    return 0;
}

void Action::SetFrameLink(int frame, const std::string& name, int lineFrame) {
    if (mInd == 0) return;
    // SetFrameCount does not touch the links, so they are brought to the number of frames here
    // before the index is used.
    mLinks.resize(mFrames.size());
    if (HasFrame(frame)) mLinks[frame] = {name, lineFrame};
}

const Action::Link& Action::GetLink(int frame) const {
    // Returned by reference, so it has to outlive the call.
    static const Link kNoLink;
    return mInd != 0 && frame >= 0 && frame < std::ssize(mLinks) ? mLinks[frame] : kNoLink;
}

}  // namespace Zandrel
