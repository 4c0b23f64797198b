/*
 * Turns a model's JSON files into objects that change its parameters and part opacities as time
 * passes. L2DBaseModel fetches the bytes through the shared platform manager, which has to be set
 * before a load; the parsers copy what they need and return null for a file they reject, while the
 * settings reader falls back to defaults. For playback, L2DMotionManager stamps each queue entry
 * with its times, gets a fade weight from the motion and lets the motion write to the model. The
 * motion manager, target point and physics remember the time of their last update, so each expects
 * a clock that does not run backwards.
 */
#include <cjson/cJSON.h>

#include <algorithm>
#include <cmath>

#include "platform/live2d/Live2D.h"

namespace live2d::framework {
namespace {

// Borrowed and never deleted here: the manager must outlive its use by the loaders.
IPlatformManager* gPlatformManager = nullptr;

/// A parsed JSON document, freed with it.
class Json {
public:
    // Null bytes give a null root, so a file that could not be read fails in the same way as one
    // that does not parse.
    Json(const void* bytes, size_t size)
        : mRoot(bytes ? cJSON_ParseWithLength(static_cast<const char*>(bytes), size) : nullptr) {}
    ~Json() { cJSON_Delete(mRoot); }
    // A copy would free the same tree twice.
    Json(const Json&) = delete;
    Json& operator=(const Json&) = delete;

    // Null unless the top level is an object. Member and the cJSON type checks accept that null,
    // so a loader needs only one test, on the array it wants.
    const cJSON* Object() const { return cJSON_IsObject(mRoot) ? mRoot : nullptr; }

private:
    cJSON* mRoot;
};

const cJSON* Member(const cJSON* object, const char* key) {
    return object ? cJSON_GetObjectItemCaseSensitive(object, key) : nullptr;
}

// `exists` tells an empty string in the file from a key that is absent or holds another type.
std::string String(const cJSON* object, const char* key, bool* exists = nullptr) {
    const cJSON* item = Member(object, key);
    const bool is = cJSON_IsString(item) && item->valuestring;
    if (exists) *exists = is;
    return is ? item->valuestring : "";
}

// The fallback comes back unchanged, so a caller can pass a value that it then rejects, as
// loadMotion does with -1 and NAN.
float Number(const cJSON* item, float fallback) {
    return cJSON_IsNumber(item) && std::isfinite(item->valuedouble) ? static_cast<float>(item->valuedouble) : fallback;
}

float Number(const cJSON* object, const char* key, float fallback) {
    return Number(Member(object, key), fallback);
}

/// Milliseconds as an int, whatever the file says.
int Milliseconds(const cJSON* item, int fallback) {
    const float value = Number(item, static_cast<float>(fallback));
    // Clamped before the cast, because converting a float beyond the range of int is undefined.
    // The upper bound is one hour; the lower one keeps a negative recognisable, so -500 becomes
    // -1.
    return static_cast<int>(std::clamp(value, -1.0f, 3.6e6f));
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

void Live2DFramework::setPlatformManager(IPlatformManager* manager) {
    gPlatformManager = manager;
}

IPlatformManager* Live2DFramework::getPlatformManager() {
    return gPlatformManager;
}

// ---- Motions

float AMotion::getFadeWeight(const MotionQueueEnt& entry, int64_t now) const {
    // Needs a start time, which updateParam sets before it asks. With a fade in of 1000, an entry
    // that started 250 ms ago weighs 0.25; a fade of 0 is full at once and must skip the division.
    const float in =
        mFadeIn == 0 ? 1 : Clamp01(static_cast<float>(now - entry.startTime) / static_cast<float>(mFadeIn));
    float out = 1;
    if (entry.endTime >= 0) {
        // Counts down to the end time: with a fade out of 1000 and 250 ms left this is 0.25.
        out = mFadeOut == 0 ? (now < entry.endTime ? 1.0f : 0.0f)
                            : Clamp01(static_cast<float>(entry.endTime - now) / static_cast<float>(mFadeOut));
    }
    // The product keeps a motion that is stopped while still fading in from jumping. With both
    // fades 1000, a start at 0 and an end at 1250, the weight at 750 is 0.75 x 0.5 = 0.375.
    return in * out;
}

std::unique_ptr<Live2DMotion> Live2DMotion::loadMotion(const void* bytes, size_t size) {
    const Json json(bytes, size);
    const cJSON* root = json.Object();
    const cJSON* curves = Member(root, "curves");
    // From here on, one bad curve or key rejects the whole file, so a caller never gets a motion
    // with some curves missing.
    if (!cJSON_IsArray(curves)) return nullptr;
    std::unique_ptr<Live2DMotion> motion(new Live2DMotion);
    float last = 0;
    const cJSON* curve;
    cJSON_ArrayForEach(curve, curves) {
        Curve read{.id = String(curve, "id")};
        const cJSON* keys = Member(curve, "keys");
        if (read.id.empty() || !cJSON_IsArray(keys)) return nullptr;
        const cJSON* key;
        cJSON_ArrayForEach(key, keys) {
            if (cJSON_GetArraySize(key) != 2) return nullptr;
            // A key is a [time, value] pair. The fallbacks fail the test below, so a missing
            // number is refused along with a negative time.
            const float time = Number(cJSON_GetArrayItem(key, 0), -1);
            const float value = Number(cJSON_GetArrayItem(key, 1), NAN);
            // Times must rise strictly: updateParamExe takes the first later key and the one
            // before it as the neighbours in time, and back() as the last key.
            if (time < 0 || std::isnan(value) || (!read.keys.empty() && time <= read.keys.back().first)) return nullptr;
            read.keys.emplace_back(time, value);
            last = std::max(last, time);
        }
        // updateParamExe calls front() and back(), which need at least one key.
        if (read.keys.empty()) return nullptr;
        motion->mCurves.push_back(std::move(read));
    }
    // Without a "duration" the motion lasts until the latest key of any curve: curves that end at
    // 1200 and 1800 give 1800. A negative one is refused, since -1 stands for an endless motion in
    // getDurationMSec.
    motion->mDuration = Milliseconds(Member(root, "duration"), static_cast<int>(last));
    if (motion->mDuration < 0) return nullptr;
    motion->mLoop = cJSON_IsTrue(Member(root, "loop"));
    return motion;
}

void Live2DMotion::updateParamExe(ALive2DModel& model, int64_t elapsed, float weight) {
    float time = static_cast<float>(elapsed);
    // A looping motion of 2000 ms reads its curves at 500 when 4500 ms have passed. The test for a
    // positive duration keeps the remainder from dividing by zero.
    if (mLoop && mDuration > 0) time = static_cast<float>(elapsed % mDuration);
    for (const Curve& curve : mCurves) {
        const auto& keys = curve.keys;
        const auto above = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first > time; });
        float value;
        // Before its first key a curve holds that key's value, and after its last key the last
        // value. This test has to come first, because `above - 1` does not exist at the beginning.
        if (above == keys.begin()) {
            value = keys.front().second;
        } else if (above == keys.end()) {
            value = keys.back().second;
        } else {
            // Straight line between the two neighbours: keys (0, 0) and (500, 10) give 4 at time
            // 200.
            const auto& from = *(above - 1);
            value = from.second + (above->second - from.second) * (time - from.first) / (above->first - from.first);
        }
        model.setParamFloat(curve.id, value, weight);
    }
}

std::unique_ptr<L2DExpressionMotion> L2DExpressionMotion::loadJson(const void* bytes, size_t size) {
    const Json json(bytes, size);
    const cJSON* root = json.Object();
    const cJSON* params = Member(root, "params");
    if (!cJSON_IsArray(params)) return nullptr;
    std::unique_ptr<L2DExpressionMotion> expression(new L2DExpressionMotion);
    // A missing fade is 1000 ms; the setter turns a negative one into 0.
    expression->setFadeIn(Milliseconds(Member(root, "fade_in"), 1000));
    expression->setFadeOut(Milliseconds(Member(root, "fade_out"), 1000));
    const cJSON* param;
    cJSON_ArrayForEach(param, params) {
        const std::string calc = String(param, "calc");
        // An entry without "calc" adds. An unknown "calc" or an empty id rejects the whole
        // expression.
        Param read{.id = String(param, "id"), .value = Number(param, "val", 0), .calc = Calc::kAdd};
        if (calc == "mult") {
            read.calc = Calc::kMultiply;
        } else if (calc == "set") {
            read.calc = Calc::kSet;
        } else if (!calc.empty() && calc != "add") {
            return nullptr;
        }
        if (read.id.empty()) return nullptr;
        expression->mParams.push_back(std::move(read));
    }
    return expression;
}

// The elapsed time is unused, since only the weight changes while an expression holds. Adding and
// multiplying start from the parameter's current value, so repeated updates pile up unless the
// caller first brings the earlier value back, for example with loadParam.
void L2DExpressionMotion::updateParamExe(ALive2DModel& model, int64_t, float weight) {
    for (const Param& param : mParams) {
        switch (param.calc) {
            case Calc::kAdd: model.addToParamFloat(param.id, param.value, weight); break;
            case Calc::kMultiply: model.multParamFloat(param.id, param.value, weight); break;
            case Calc::kSet: model.setParamFloat(param.id, param.value, weight); break;
        }
    }
}

bool L2DMotionManager::startMotionPrio(std::shared_ptr<AMotion> motion, int priority) {
    // Priority counts only while an entry is queued, even one that is just fading out. An equal
    // priority takes over.
    if (!motion || (!mEntries.empty() && priority < mCurrentPriority)) return false;
    // The motions playing give way: each fades out from the next update on.
    for (MotionQueueEnt& entry : mEntries) {
        // An entry that has had no update yet has no start time, so the time of the last update
        // stands in for it.
        const int64_t from = entry.startTime < 0 ? mNow : std::max(mNow, entry.startTime);
        const int64_t end = from + entry.motion->getFadeOut();
        // The end may only move closer. At 3000 with a fade out of 1000, an entry due to end at
        // 5000 now ends at 4000, while one due at 3500 keeps its end.
        if (entry.endTime < 0 || end < entry.endTime) entry.endTime = end;
    }
    // The newest goes last, so updateParam applies it on top of the values that the older ones
    // have just written.
    mEntries.push_back({.motion = std::move(motion)});
    mCurrentPriority = priority;
    return true;
}

bool L2DMotionManager::updateParam(ALive2DModel& model, int64_t now) {
    // Kept even when nothing plays, so that the next startMotionPrio reckons from a recent time.
    mNow = now;
    if (mEntries.empty()) return false;
    for (MotionQueueEnt& entry : mEntries) {
        if (entry.startTime < 0) {
            // The clock of a motion starts at its first update, so a delay between starting and
            // drawing skips none of it.
            entry.startTime = now;
            const int duration = entry.motion->getDurationMSec();
            // An end time already set means that another motion replaced this one before its first
            // update; that earlier decision stands.
            if (duration >= 0 && entry.endTime < 0) entry.endTime = now + duration;
        }
        if (entry.endTime >= 0 && now >= entry.endTime) {
            entry.finished = true;
            continue;
        }
        entry.motion->updateParamExe(model, now - entry.startTime, entry.motion->getFadeWeight(entry, now));
    }
    // Erased after the loop, because erasing inside it would invalidate the iterators that the
    // loop uses.
    std::erase_if(mEntries, [](const MotionQueueEnt& entry) { return entry.finished; });
    // Still true for the update in which the last motion ended; the next one answers false.
    return true;
}

// ---- The target point

void L2DTargetPoint::set(float x, float y) {
    mTargetX = std::clamp(x, -1.0f, 1.0f);
    mTargetY = std::clamp(y, -1.0f, 1.0f);
}

void L2DTargetPoint::update(int64_t now) {
    // Accelerates toward the target up to a top speed, and brakes so as to stop on it.
    constexpr float kTopSpeed = 4.0f;       // units a second
    constexpr float kAcceleration = 30.0f;  // units a second squared
    constexpr float kLongestStep = 0.1f;    // seconds: a pause does not make a jump
    // The first update only notes the time and moves nothing. After a pause of 250 ms the step is
    // 0.1 s.
    const float dt = mLast < 0 ? 0 : std::clamp(static_cast<float>(now - mLast) / 1000.0f, 0.0f, kLongestStep);
    mLast = now;
    const float dx = mTargetX - mX, dy = mTargetY - mY;
    const float distance = std::hypot(dx, dy);
    // Close enough counts as arrived, which also keeps the divisions by `distance` below away from
    // zero.
    if (distance < 1e-4f) {
        mX = mTargetX, mY = mTargetY, mSpeedX = mSpeedY = 0;
        return;
    }
    if (dt <= 0) return;
    // Braking from speed v takes v x v / (2 x acceleration) of distance, so this is the highest
    // speed that can still stop in time. At a distance of 0.15 it is 3; from about 0.27 on, the
    // top speed is the limit.
    const float wanted = std::min(kTopSpeed, std::sqrt(2 * kAcceleration * distance));
    float changeX = dx / distance * wanted - mSpeedX, changeY = dy / distance * wanted - mSpeedY;
    const float change = std::hypot(changeX, changeY), most = kAcceleration * dt;
    // The change of speed is limited as a vector, both parts by the same factor, so its direction
    // stays. A step of 0.016 s allows a change of 0.48.
    if (change > most) changeX *= most / change, changeY *= most / change;
    mSpeedX += changeX, mSpeedY += changeY;
    const float stepX = mSpeedX * dt, stepY = mSpeedY * dt;
    // A step long enough to reach the target lands on it and stops; otherwise the point would
    // overshoot and swing back.
    if (std::hypot(stepX, stepY) >= distance) {
        mX = mTargetX, mY = mTargetY, mSpeedX = mSpeedY = 0;
    } else {
        mX += stepX, mY += stepY;
    }
}

// ---- Physics and pose

std::unique_ptr<L2DPhysics> L2DPhysics::load(const void* bytes, size_t size) {
    const Json json(bytes, size);
    const cJSON* springs = Member(json.Object(), "springs");
    if (!cJSON_IsArray(springs)) return nullptr;
    std::unique_ptr<L2DPhysics> physics(new L2DPhysics);
    const cJSON* spring;
    cJSON_ArrayForEach(spring, springs) {
        // A negative stiffness would push the spring away from its goal and a negative damping
        // would feed its speed, so both stop at 0.
        Spring read{.source = String(spring, "source"),
                    .target = String(spring, "target"),
                    .scale = Number(spring, "scale", 1),
                    .stiffness = std::max(0.0f, Number(spring, "stiffness", 60)),
                    .damping = std::max(0.0f, Number(spring, "damping", 8))};
        if (read.source.empty() || read.target.empty()) return nullptr;
        physics->mSprings.push_back(std::move(read));
    }
    return physics;
}

void L2DPhysics::updateParam(ALive2DModel& model, int64_t now) {
    constexpr float kStep = 1.0f / 120;  // seconds: small enough for stiff springs to stay stable
    constexpr int kMostSteps = 24;
    // Whole steps only, so that the result depends little on the frame rate: 20 ms gives 2 steps.
    // One update runs at most 24, which is 0.2 s.
    const int steps =
        mLast < 0 ? 0 : std::min(kMostSteps, static_cast<int>(static_cast<float>(now - mLast) / 1000 / kStep));
    // Advances by the time the steps used rather than to `now`, so the remainder counts next time:
    // 2 steps use 17 ms of 20 and leave 3. With no step due, the time stays and short frames add
    // up.
    if (mLast < 0 || steps > 0)
        mLast = mLast < 0 ? now : mLast + static_cast<int64_t>(std::lround(steps * kStep * 1000));
    for (Spring& spring : mSprings) {
        // Springs run in file order, so one whose source is the target of an earlier spring sees
        // the value written in this same update.
        const float goal = model.getParamFloat(spring.source) * spring.scale;
        for (int i = 0; i < steps; ++i) {
            // The speed changes first and the position then uses the new speed, which is steadier
            // than the reverse. From rest with stiffness 60 and a goal 1 away, the speed becomes
            // 0.5 and the position about 0.004.
            spring.speed += (spring.stiffness * (goal - spring.position) - spring.damping * spring.speed) * kStep;
            spring.position += spring.speed * kStep;
        }
        // Full weight replaces whatever a motion wrote to the target. It is written even when no
        // step ran, so the target does not fall back between steps.
        model.setParamFloat(spring.target, spring.position, 1);
    }
}

std::unique_ptr<L2DPose> L2DPose::load(const void* bytes, size_t size) {
    const Json json(bytes, size);
    const cJSON* groups = Member(json.Object(), "groups");
    if (!cJSON_IsArray(groups)) return nullptr;
    std::unique_ptr<L2DPose> pose(new L2DPose);
    const cJSON* group;
    cJSON_ArrayForEach(group, groups) {
        // The reference holds only until the next emplace_back, so each group is filled before
        // another is added.
        std::vector<std::string>& parts = pose->mGroups.emplace_back();
        const cJSON* part;
        cJSON_ArrayForEach(part, group) {
            if (!cJSON_IsString(part)) return nullptr;
            parts.push_back(part->valuestring);
        }
    }
    return pose;
}

void L2DPose::updateParam(ALive2DModel& model) {
    // The first part of a group that is at least half shown shows whole, and hides the others.
    for (const std::vector<std::string>& group : mGroups) {
        // The fallback below takes front(), which an empty group does not have.
        if (group.empty()) continue;
        // Opacities 0.2, 0.7 and 0.9 become 0, 1 and 0. To switch to a later part, the earlier one
        // has to drop below one half: raising the later one alone leaves the earlier first in
        // line. When none qualifies, the group's first part shows.
        const auto shown = std::find_if(group.begin(), group.end(),
                                        [&](const std::string& id) { return model.getPartsOpacity(id) >= 0.5f; });
        const std::string& winner = shown == group.end() ? group.front() : *shown;
        for (const std::string& id : group) model.setPartsOpacity(id, id == winner ? 1.0f : 0.0f);
    }
}

// ---- The layout

void L2DModelMatrix::SetWidth(float width) {
    // One scale serves both axes, which keeps the proportions. A canvas without a width keeps its
    // own size.
    const float scale = mWidth > 0 ? width / mWidth : 1;
    mMatrix[0] = scale, mMatrix[5] = scale;
}

void L2DModelMatrix::SetHeight(float height) {
    const float scale = mHeight > 0 ? height / mHeight : 1;
    mMatrix[0] = scale, mMatrix[5] = scale;
}

void L2DModelMatrix::setupLayout(const std::map<std::string, float>& layout) {
    const auto find = [&](const char* key, float& value) {
        const auto found = layout.find(key);
        if (found != layout.end()) value = found->second;
        return found != layout.end();
    };
    float value;
    if (find("width", value)) SetWidth(value);
    // Applied after the width, so the height decides when both are given: a 400 x 800 canvas with
    // width 2 and height 2 gets scale 0.005, then 0.0025.
    if (find("height", value)) SetHeight(value);
    // Measured after scaling, since the centre, right and bottom keys subtract the size as laid
    // out.
    const float width = mWidth * mMatrix[0], height = mHeight * mMatrix[5];
    // The map hands out its keys in alphabetical order, and for each axis the last one wins: "x"
    // overrides "center_x". Elements 12 and 13 are the x and y offsets; "center_x" 0 with a width
    // of 2 puts the left edge at -1.
    for (const auto& [key, v] : layout) {
        if (key == "x" || key == "left") mMatrix[12] = v;
        if (key == "center_x") mMatrix[12] = v - width / 2;
        if (key == "right") mMatrix[12] = v - width;
        if (key == "y" || key == "top") mMatrix[13] = v;
        if (key == "center_y") mMatrix[13] = v - height / 2;
        if (key == "bottom") mMatrix[13] = v - height;
    }
}

// ---- The base model

L2DBaseModel::~L2DBaseModel() = default;

namespace {

/// The file's bytes through the platform manager, given back when this goes.
class FileBytes {
public:
    // Remembers the manager that supplied the bytes, so they return to that one even if another is
    // set meanwhile.
    explicit FileBytes(const std::string& path) : mManager(gPlatformManager) {
        if (mManager) mData = mManager->loadBytes(path, &mSize);
    }
    ~FileBytes() {
        if (mData) mManager->releaseBytes(mData);
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    const unsigned char* Data() const { return mData; }
    size_t Size() const { return mSize; }

private:
    IPlatformManager* mManager;
    unsigned char* mData = nullptr;
    size_t mSize = 0;
};

void Log(const std::string& text) {
    if (gPlatformManager) gPlatformManager->log(text);
}

}  // namespace

void L2DBaseModel::loadModelData(const std::string& path) {
    // The previous model is freed here, so pointers taken earlier from getLive2DModel no longer
    // hold.
    live2DModel = gPlatformManager ? gPlatformManager->loadLive2DModel(path) : nullptr;
    if (!live2DModel) return Log("cannot load the model " + path);
    // A fresh matrix has scale 1 and no offset, so a layout has to be applied after the model is
    // loaded.
    modelMatrix = L2DModelMatrix(live2DModel->getCanvasWidth(), live2DModel->getCanvasHeight());
}

std::shared_ptr<AMotion> L2DBaseModel::loadMotion(const std::string& name, const std::string& path) {
    // The bytes go back on return, which is fine because the parsed motion holds copies of its ids
    // and keys.
    const FileBytes file(path);
    std::shared_ptr<AMotion> motion = Live2DMotion::loadMotion(file.Data(), file.Size());
    if (!motion) {
        Log("cannot load the motion " + path);
    } else if (!name.empty()) {
        // Without a name the motion is returned but not kept. A reused name replaces the map's
        // entry, while a manager already playing the old motion shares its ownership and can
        // finish it.
        motions[name] = motion;
    }
    return motion;
}

void L2DBaseModel::loadExpression(const std::string& name, const std::string& path) {
    const FileBytes file(path);
    std::shared_ptr<AMotion> expression = L2DExpressionMotion::loadJson(file.Data(), file.Size());
    if (!expression) return Log("cannot load the expression " + path);
    // Reached only on success, so a failed load leaves an earlier expression of that name in
    // place.
    expressions[name] = std::move(expression);
}

void L2DBaseModel::loadPhysics(const std::string& path) {
    const FileBytes file(path);
    // Unlike an expression, a failed load drops the physics that were there before; loadPose does
    // the same with the pose.
    physics = L2DPhysics::load(file.Data(), file.Size());
    if (!physics) Log("cannot load the physics " + path);
}

void L2DBaseModel::loadPose(const std::string& path) {
    const FileBytes file(path);
    pose = L2DPose::load(file.Data(), file.Size());
    if (!pose) Log("cannot load the pose " + path);
}

// ---- Settings

ModelSettingJson::ModelSettingJson(const void* bytes, size_t size) {
    const Json json(bytes, size);
    const cJSON* root = json.Object();
    if (!root) return;
    // Valid means only that the file is a JSON object; each key may still be missing.
    mValid = true;
    mModel = String(root, "model", &mHasModel);
    mPhysics = String(root, "physics", &mHasPhysics);
    mPose = String(root, "pose", &mHasPose);
    const cJSON* item;
    // An entry that is not a string stays as an empty name, so the textures after it keep their
    // index.
    cJSON_ArrayForEach(item, Member(root, "textures"))
        mTextures.push_back(cJSON_IsString(item) ? item->valuestring : "");
    cJSON_ArrayForEach(item, Member(root, "expressions")) {
        mExpressions.emplace_back(String(item, "name"), String(item, "file"));
    }
    const cJSON* layout = Member(root, "layout");
    mHasLayout = cJSON_IsObject(layout);
    if (mHasLayout) {
        cJSON_ArrayForEach(item, layout) {
            if (cJSON_IsNumber(item) && item->string) mLayout[item->string] = Number(item, 0);
        }
    }
    cJSON_ArrayForEach(item, Member(root, "init_param")) {
        mInitParams.push_back({String(item, "id"), Number(item, "val", 0)});
    }
    cJSON_ArrayForEach(item, Member(root, "init_parts_visible")) {
        mInitParts.push_back({String(item, "id"), Number(item, "val", 0)});
    }
    const cJSON* groups = Member(root, "motions");
    // Leaves the constructor, so anything read after the motions would be skipped for a file
    // without them.
    if (!cJSON_IsObject(groups)) return;
    const cJSON* group;
    cJSON_ArrayForEach(group, groups) {
        std::vector<Motion>& list =
            mMotions.emplace_back(group->string ? group->string : "", std::vector<Motion>{}).second;
        cJSON_ArrayForEach(item, group) {
            Motion motion{.file = String(item, "file")};
            motion.sound = String(item, "sound", &motion.hasSound);
            // A fade that is present is at least 0, because -1 marks an absent one: -5 in the file
            // is read as 0 and not as missing.
            motion.fadeIn =
                cJSON_IsNumber(Member(item, "fade_in")) ? std::max(0, Milliseconds(Member(item, "fade_in"), 0)) : -1;
            motion.fadeOut =
                cJSON_IsNumber(Member(item, "fade_out")) ? std::max(0, Milliseconds(Member(item, "fade_out"), 0)) : -1;
            list.push_back(std::move(motion));
        }
    }
}

ModelSettingJson::~ModelSettingJson() = default;

namespace {
// Bounds check for the indexed getters: null for a negative or too large index, which they turn
// into "" or 0. The pointer leads into the list itself, so it lasts only as long as the settings
// do.
template <typename List>
const auto* At(const List& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
}
}  // namespace

bool ModelSettingJson::existModelFile() const {
    return mHasModel;
}
std::string ModelSettingJson::getModelFile() const {
    return mModel;
}
int ModelSettingJson::getTextureNum() const {
    return static_cast<int>(mTextures.size());
}
std::string ModelSettingJson::getTextureFile(int i) const {
    const auto* file = At(mTextures, i);
    return file ? *file : "";
}
int ModelSettingJson::getExpressionNum() const {
    return static_cast<int>(mExpressions.size());
}
std::string ModelSettingJson::getExpressionName(int i) const {
    const auto* entry = At(mExpressions, i);
    return entry ? entry->first : "";
}
std::string ModelSettingJson::getExpressionFile(int i) const {
    const auto* entry = At(mExpressions, i);
    return entry ? entry->second : "";
}
bool ModelSettingJson::existPhysicsFile() const {
    return mHasPhysics;
}
std::string ModelSettingJson::getPhysicsFile() const {
    return mPhysics;
}
bool ModelSettingJson::existPoseFile() const {
    return mHasPose;
}
std::string ModelSettingJson::getPoseFile() const {
    return mPose;
}
bool ModelSettingJson::getLayout(std::map<std::string, float>& layout) const {
    // Replaces the caller's map even when the file has no layout, which leaves it empty.
    layout = mLayout;
    return mHasLayout;
}
int ModelSettingJson::getInitParamNum() const {
    return static_cast<int>(mInitParams.size());
}
std::string ModelSettingJson::getInitParamID(int i) const {
    const auto* entry = At(mInitParams, i);
    return entry ? entry->id : "";
}
float ModelSettingJson::getInitParamValue(int i) const {
    const auto* entry = At(mInitParams, i);
    return entry ? entry->value : 0;
}
int ModelSettingJson::getInitPartsVisibleNum() const {
    return static_cast<int>(mInitParts.size());
}
std::string ModelSettingJson::getInitPartsVisibleID(int i) const {
    const auto* entry = At(mInitParts, i);
    return entry ? entry->id : "";
}
float ModelSettingJson::getInitPartsVisibleValue(int i) const {
    const auto* entry = At(mInitParts, i);
    return entry ? entry->value : 0;
}
int ModelSettingJson::getMotionGroupNum() const {
    return static_cast<int>(mMotions.size());
}
std::string ModelSettingJson::getMotionGroupName(int i) const {
    const auto* entry = At(mMotions, i);
    return entry ? entry->first : "";
}
// When two groups share a name, the first one answers. getMotionNum searches in the same order, so
// its count fits the indices used here.
const ModelSettingJson::Motion* ModelSettingJson::FindMotion(const std::string& group, int i) const {
    for (const auto& [name, list] : mMotions)
        if (name == group) return At(list, i);
    return nullptr;
}
int ModelSettingJson::getMotionNum(const std::string& group) const {
    for (const auto& [name, list] : mMotions)
        if (name == group) return static_cast<int>(list.size());
    return 0;
}
std::string ModelSettingJson::getMotionFile(const std::string& group, int i) const {
    const Motion* motion = FindMotion(group, i);
    return motion ? motion->file : "";
}
bool ModelSettingJson::existMotionFadeIn(const std::string& group, int i) const {
    const Motion* motion = FindMotion(group, i);
    return motion && motion->fadeIn >= 0;
}
int ModelSettingJson::getMotionFadeIn(const std::string& group, int i) const {
    // existMotionFadeIn has already found the motion, so the second lookup cannot be null. The
    // default of 1000 looks the same as 1000 in the file; ask existMotionFadeIn to tell them
    // apart.
    return existMotionFadeIn(group, i) ? FindMotion(group, i)->fadeIn : 1000;
}
bool ModelSettingJson::existMotionFadeOut(const std::string& group, int i) const {
    const Motion* motion = FindMotion(group, i);
    return motion && motion->fadeOut >= 0;
}
int ModelSettingJson::getMotionFadeOut(const std::string& group, int i) const {
    return existMotionFadeOut(group, i) ? FindMotion(group, i)->fadeOut : 1000;
}
bool ModelSettingJson::existMotionSound(const std::string& group, int i) const {
    const Motion* motion = FindMotion(group, i);
    return motion && motion->hasSound;
}
std::string ModelSettingJson::getMotionSound(const std::string& group, int i) const {
    const Motion* motion = FindMotion(group, i);
    // "" stands for no such motion, no sound or an empty name; existMotionSound tells whether the
    // key was there.
    return motion ? motion->sound : "";
}

}  // namespace live2d::framework
