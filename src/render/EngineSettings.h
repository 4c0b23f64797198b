#pragma once

#include <algorithm>
#include <vector>

#include "base/log/MAssert.h"
#include "base/memory/MRefCountPtr.h"

namespace Fennibar {

/// Is told when an observed setting changes.
template <class T>
class IMListener {
public:
    virtual ~IMListener() = default;
    virtual void OnSwitch(T value) = 0;
};

/// A setting with listeners. They are held weakly, so one that dies needs no unregistering.
template <class T>
class MObserver {
public:
    explicit MObserver(T value) : mValue(value) {}

    T Get() const { return mValue; }

    /// Asserts when the listener is registered already.
    void Register(const MRefCountWPtr<IMListener<T>>& listener) {
        MAssert(!IsRegistered(listener));
        mListeners.push_back(listener);
    }

    bool IsRegistered(const MRefCountWPtr<IMListener<T>>& listener) const {
        return std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end();
    }

    /// Stores a value that differs and tells the listeners, oldest first, before it returns.
    void Switch(T value) {
        if (value == mValue) return;
        mValue = value;
        // By index: a listener may register another.
        for (size_t i = 0; i < mListeners.size(); ++i) {
            if (const auto listener = mListeners[i].HardRef()) listener->OnSwitch(value);
        }
    }

private:
    T mValue;
    std::vector<MRefCountWPtr<IMListener<T>>> mListeners;
};

using MBoolObserver = MObserver<bool>;
using MFloatObserver = MObserver<float>;

/// The level that effect nodes compare their own priority with.
enum EEffectPresentPriority : int { EPP_Lowest, EPP_Low, EPP_High, EPP_Highest };

/// The engine-wide quality options, which the game's configuration switches. Render thread only.
class MEngineSettings {
public:
    enum EWaterRenderLevel : int { WRL_Low, WRL_Medium, WRL_High };
    enum ETextureResolution : int { TR_Low, TR_Medium, TR_High };

    static MEngineSettings* GetInstance();
    /// Drops the instance with its listeners; the next GetInstance starts from the defaults.
    static void ReleaseAll();

    /// 0.25, 0.5 or 1 by mTextureResolution; asserts on any other setting.
    float GetTextureScale() const;
    float GetTextureAreaScale() const;

    MBoolObserver mDistortion{true};
    MBoolObserver mSwitch2{false};
    MBoolObserver mSkinMeshExtraRender{false};
    MBoolObserver mConfigSwitch4{false};
    MBoolObserver mAntiAliasing{false};
    MBoolObserver mPostProcess{true};
    MBoolObserver mSwitch7{true};
    MBoolObserver mSwitch8{true};
    MBoolObserver mSwitch9{true};
    MFloatObserver mVisibleDistance{256.0f};
    MObserver<EWaterRenderLevel> mWaterRenderLevel{WRL_Medium};
    MObserver<ETextureResolution> mTextureResolution{TR_High};
    MObserver<EEffectPresentPriority> mEffectPresentPriority{EPP_Highest};
};

}  // namespace Fennibar
