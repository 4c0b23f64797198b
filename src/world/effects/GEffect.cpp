/*
 * Loads a composite's files into clips sorted by layer, and plays them on one clock. LoadEffect
 * leaves the state at QVES_EMPTY; AssureResource then has the children load, at once or in the
 * background, where OnAsyncLoaded gathers their answers, and playing starts when they are in. From
 * then on OnUpdate turns the elapsed time into a frame and hands it to each clip, and the render
 * methods draw the clips which that update left visible. Children may be composites too, so
 * loading can nest.
 */
#include "world/effects/GEffect.h"

#include <utility>

#include "base/log/MLogManager.h"
#include "pfs/FileSystemManager.h"
#include "xml/XMLIO.h"

using namespace Fennibar;
using XMLIO::CINode;

namespace Zandrel {
namespace {

constexpr float kMillisecondsPerSecond = 1000;

/// Marks a composite as being loaded. Files may name each other in a circle, or fan out without bound.
class NestedLoad {
public:
    // The guards form a stack through mOuter, so they must be locals that die in reverse order.
    // The name is kept by reference and must outlive the guard. An outermost guard starts the
    // total again at 1.
    explicit NestedLoad(const std::string& name) : mName(name), mOuter(std::exchange(sInnermost, this)) {
        sTotal = mOuter ? sTotal + 1 : 1;
    }
    NestedLoad(const NestedLoad&) = delete;
    ~NestedLoad() { sInnermost = mOuter; }

    // If a names b and b names a, the third guard finds its name further out and refuses. 32
    // levels pass and the 33rd does not. Depth alone would not bound the work: with ten children
    // per file, the fourth level down already has ten thousand composites, hence the total.
    bool IsAllowed() const {
        int depth = 1;
        for (const NestedLoad* outer = mOuter; outer; outer = outer->mOuter, ++depth) {
            if (outer->mName == mName) return false;
        }
        return depth <= kMaxDepth && sTotal <= kMaxTotal;
    }

private:
    static constexpr int kMaxDepth = 32;
    static constexpr int kMaxTotal = 1024;

    static inline const NestedLoad* sInnermost = nullptr;
    static inline int sTotal = 0;  ///< Composites met since the outermost began to load.

    const std::string& mName;
    const NestedLoad* mOuter;
};

/// 0, or why there is no root.
int OpenRoot(const std::string& path, XMLIO::CFileReader& reader, CINode& root) {
    XBuffer bytes;
    if (!FileSystemManager::GetInstance().GetFileImage(path, bytes)) return GEffect::kFileNotRead;
    const bool parsed = reader.OpenData(bytes.constbegin(), bytes.size()) == XMLIO::kOk && reader.GetRootNode(root);
    return parsed ? 0 : GEffect::kFileNotParsed;
}

}  // namespace

int GEffect::LoadEffect(const std::string& name) {
    // The old clips go before anything can fail, so a failed load leaves none behind.
    DeleteAllClip();
    const NestedLoad load(name);
    if (!load.IsAllowed()) return kFileNotRead;

    const std::string path = "/effect/" + name;
    XMLIO::CFileReader reader;
    CINode root;
    if (const int failure = OpenRoot(path + ".efct.xml", reader, root)) return failure;
    // The name changes only once the main file is open, and before the clips load, whose error
    // messages use it.
    mName = name;
    LoadRootAttributes(root);
    // Without this, AssureResource would answer that all is ready and never ask the new children.
    mState = QVES_EMPTY;
    const int failures = LoadClips(root);

    // Most effects have no such file, and trying to open it would be logged.
    const std::string audio = path + ".audio.xml";
    const bool hasAudio = mHasAudio && FileSystemManager::GetInstance().IsFileExisting(audio);
    // The audio clips join the same list, but their failures are not reported: a broken audio file
    // costs only sound. The attributes of its root are not read.
    if (hasAudio && OpenRoot(audio, reader, root) == 0) LoadClips(root);
    // Stable, because clips within a layer are drawn in list order: that of the file, with the
    // audio file's clips last.
    std::stable_sort(mClips.begin(), mClips.end(),
                     [](const EffectClip& a, const EffectClip& b) { return a.GetLayer() < b.GetLayer(); });
    return failures;
}

void GEffect::LoadRootAttributes(const CINode& root) {
    mTotalFrames = root.GetAttributeInteger("total_frames");
    // A value outside the range is refused, and the former layer stays.
    SetDivideLayer(root.GetAttributeInteger("divide_layer"));
    mBoundingBox = {root.GetAttributeInteger("bbox_left"), root.GetAttributeInteger("bbox_top"),
                    root.GetAttributeInteger("bbox_right"), root.GetAttributeInteger("bbox_bottom")};
    mBindType = static_cast<QVEFFECT_BIND_TYPE>(root.GetAttributeInteger("bindType"));
    LoadFrameRate(root, kDefaultFrameRate);
    mHasAudio = root.GetAttributeInteger("hasaudio", 1) != 0;
}

// The root passes the default, so a file without "fps" gets 8. A clip passes 0, which fails the
// test, so the child keeps the rate from its own file. The rate must stay above 0 because
// GetPlayOnceTime divides by it.
void GEffect::LoadFrameRate(const CINode& element, float fallback) {
    const auto rate = static_cast<float>(element.GetAttributeFloat("fps", fallback));
    if (rate > 0) mFrameRate = rate;
}

// The bits of all clips are combined, and a bad clip does not keep the next ones from loading.
int GEffect::LoadClips(const CINode& root) {
    int failures = 0;
    for (const CINode& child : root.GetChildren()) {
        if (child.GetType() == XMLIO::kElementNode) failures |= LoadClip(child);
    }
    return failures;
}

int GEffect::LoadClip(const CINode& element) {
    EffectClip clip;
    const int result = clip.Load(element, mEngine, 0);
    if (result == EffectClip::kNoResource) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "特效文件 %s 导入clip错误，没有找到res_file属性", mName.c_str());
        return kClipWithoutResource;
    }
    if (result != EffectClip::kLoaded) {
        MLogManager::Log(kEngineLog, ELogLevel::Error, "geffect load clip failed:%s",
                         element.GetAttribute("res_file").c_str());
        return result == EffectClip::kNoChild ? kChildNotCreated : kBadChildAttributes;
    }
    // An element not named "clip" loads without a child and is left out, without counting as a
    // failure. The other methods rely on this when they use GetEffect() unchecked.
    if (IEffect* child = clip.GetEffect()) {
        // SetSoundType and SetSoundPriority reach only the clips present when they are called, so
        // a child loaded later gets the current values here.
        child->SetSoundType(mSoundType);
        child->SetSoundPriority(mSoundPriority);
        mClips.push_back(std::move(clip));
    }
    return 0;
}

int GEffect::LoadAttribute(const CINode& clip) {
    LoadFrameRate(clip, 0);
    LoadPlayback(clip);
    return 0;
}

int GEffect::SaveAttribute(XMLIO::CONode& clip) {
    clip.SetAttribute("fps", mFrameRate);
    SavePlayback(clip);
    return 0;
}

bool GEffect::SetDivideLayer(int layer) {
    // kLayerCount itself is allowed: it puts every layer in the back, as 0 puts every layer in the
    // front.
    if (layer < 0 || layer > EffectClip::kLayerCount) return false;
    mDivideLayer = layer;
    return true;
}

void GEffect::ResetAllClip() {
    for (EffectClip& clip : mClips) clip.SetReplay();
}

void GEffect::DeleteAllClip() {
    mClips.clear();
    // The set holds bare pointers to children that the clips own, so it must not outlast them.
    mLoading.clear();
}

// Works only from QVES_EMPTY. The largest of the children's answers is the result, and the
// composite plays at once only if that is QVEARR_RESREADY, as it also is without any clips.
int GEffect::AssureResource(bool async) {
    if (mState != QVES_EMPTY) return QVEARR_RESREADY;
    mAnyChildReady = !async;
    mLoading.clear();
    int result = QVEARR_RESREADY;
    for (const EffectClip& clip : mClips) {
        IEffect* const child = clip.GetEffect();
        const int answer = child->AssureResource(async);
        result = std::max(result, answer);
        if (answer == QVEARR_RESREADY) mAnyChildReady = true;
        if (answer == QVEARR_LOADING) {
            mLoading.insert(child);
            child->AddNotify(this);
        }
    }
    if (result == QVEARR_RESREADY) {
        // Play accepts no state but QVES_STOP.
        mState = QVES_STOP;
        Play();
    }
    return result;
}

void GEffect::OnAsyncLoaded(IEffect* child, bool ok) {
    // Ignores a child that is not awaited, such as one that answers twice.
    if (mLoading.erase(child) == 0) return;
    mAnyChildReady = mAnyChildReady || ok;
    if (!mLoading.empty()) return;
    // One child that arrived is enough. If none did, the state stays QVES_EMPTY, and Play refuses
    // it and does nothing.
    mState = mAnyChildReady ? QVES_STOP : QVES_EMPTY;
    Play();
    // Last, because a listener may delete the composite during the call.
    NotifyAsyncLoadResult(mAnyChildReady);
}

void GEffect::Release() {
    // A playing or paused composite keeps its resources; it has to be stopped first. The clips
    // stay, so AssureResource can load them again.
    if (mState != QVES_STOP) return;
    for (const EffectClip& clip : mClips) clip.GetEffect()->Release();
    mState = QVES_EMPTY;
}

bool GEffect::Stop() {
    // IEffect::Stop tells the listeners, and one of them may delete this composite. The clips are
    // touched only if it is still there.
    const Watch watch(*this);
    if (!IEffect::Stop()) return false;
    if (watch.IsAlive()) {
        for (const EffectClip& clip : mClips) clip.GetEffect()->Stop();
        // The children were just stopped; the flag lets them start again when the composite next
        // plays.
        ResetAllClip();
    }
    return true;
}

// False means that the effect has ended and may be deleted already, so nothing of it is touched on
// that path.
bool GEffect::OnUpdate(unsigned milliseconds) {
    if (mState != QVES_PLAYING) return true;
    milliseconds = Advance(milliseconds);
    // At 8 frames a second, 1500 ms is frame 12.
    float frame = static_cast<float>(mElapsed) / kMillisecondsPerSecond * mFrameRate;
    if (frame > static_cast<float>(mTotalFrames)) {
        if (const LoopEnd end = EndLoop(); end != LoopEnd::kAgain) return end == LoopEnd::kInterrupted;
        ResetAllClip();
        // EndLoop has set the elapsed time back to 0, and the local frame must follow. The time
        // past the end is dropped.
        frame = 0;
    }

    const EffectClip::Parent parent{GetPosition(), mScale, mRotation, ToFactors(mColor), mDirection};
    for (EffectClip& clip : mClips) clip.Update(frame, milliseconds, parent);
    return true;
}

int GEffect::GetPlayOnceTime() const {
    // 100 frames at 8 a second take 12500 ms.
    return TruncateToInt(static_cast<float>(mTotalFrames) * kMillisecondsPerSecond / mFrameRate);
}

bool GEffect::Render(Canvas* canvas) {
    // A paused composite is still drawn, with the clips its last update showed.
    if (mState == QVES_STOP || mState == QVES_EMPTY) return false;
    RenderBack(canvas);
    return RenderFront(canvas);
}

bool GEffect::RenderBack(Canvas* canvas) {
    RenderLayers(0, mDivideLayer, canvas);
    return true;
}

bool GEffect::RenderFront(Canvas* canvas) {
    RenderLayers(mDivideLayer, EffectClip::kLayerCount, canvas);
    return true;
}

void GEffect::RenderLayers(int first, int end, Canvas* canvas) {
    for (EffectClip& clip : mClips) {
        // The end is excluded, so back and front never draw a layer twice: a divide layer of 5
        // gives 0 to 4 and 5 to 14.
        if (clip.GetLayer() >= first && clip.GetLayer() < end) clip.Render(canvas);
    }
}

bool GEffect::GetBase(QVBase& base) {
    base = kDefaultBase;
    return true;
}

// The clips are sorted, so this is the first such child on the lowest layer. A composite of sounds
// alone gives null, for which the callers have their own defaults.
const IEffect* GEffect::FirstVisibleChild() const {
    for (const EffectClip& clip : mClips) {
        if (clip.GetEffect()->GetType() != QVET_AUDIO) return clip.GetEffect();
    }
    return nullptr;
}

bool GEffect::IsScreenCrood() const {
    const IEffect* const child = FirstVisibleChild();
    return child && child->IsScreenCrood();
}

QVEFFECT_SCALE_TYPE GEffect::GetScaleType() const {
    const IEffect* const child = FirstVisibleChild();
    return child ? child->GetScaleType() : QVEST_NOSCALE;
}

void GEffect::SetScreenCrood(bool on) {
    for (const EffectClip& clip : mClips) clip.GetEffect()->SetScreenCrood(on);
}

void GEffect::SetScaleType(QVEFFECT_SCALE_TYPE type) {
    for (const EffectClip& clip : mClips) clip.GetEffect()->SetScaleType(type);
}

void GEffect::HoldRes() {
    for (const EffectClip& clip : mClips) clip.GetEffect()->HoldRes();
}

void GEffect::SetSoundType(uint8_t type) {
    // The exchange yields the old value. If it is the same, the children have had it already, from
    // here or from LoadClip.
    if (std::exchange(mSoundType, type) == type) return;
    for (const EffectClip& clip : mClips) clip.GetEffect()->SetSoundType(type);
}

void GEffect::SetSoundPriority(short priority) {
    if (std::exchange(mSoundPriority, priority) == priority) return;
    for (const EffectClip& clip : mClips) clip.GetEffect()->SetSoundPriority(priority);
}

void GEffect::RemoveAudio() {
    for (const EffectClip& clip : mClips) clip.GetEffect()->RemoveAudio();
}

}  // namespace Zandrel
