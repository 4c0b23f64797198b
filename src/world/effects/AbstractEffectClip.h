#pragma once

#include <array>

#include "world/effects/KeyTable.h"
#include "world/effects/TintedEffect.h"

namespace Zandrel {

/// Overrides a clip's keys. Each operation answers whether it supplies the value.
class IEffectClipControl {
public:
    virtual ~IEffectClipControl() = default;

    virtual bool GetPos(FPOINT& position) const = 0;
    virtual bool GetScale(FPOINT& scale) const = 0;
    virtual bool GetRotation(float& radians) const = 0;
    virtual bool GetColor(QVCOLOR& color) const = 0;
    virtual bool GetAlpha(float& alpha) const = 0;
};

/// The six key tables of a clip, as an editor sees them, and their XML. Frames count from the clip's start.
class AbstractEffectClip {
public:
    enum KeyType : int { kPosition, kScale, kRotation, kAlpha, kColor, kDivide };
    static constexpr int kKeyTypeCount = 6;

    /// A curve handle and a sample of the editor's. They are loaded and saved, and have no effect.
    struct KeyPoint {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        int t = 0;
    };
    struct SamplePoint {
        int id = 0;
        float scalar = 0;
    };

    /// The flag with which loading and saving include the editor's data.
    static constexpr int kWithToolsData = 1;

    int GetKeyCount(KeyType type) const;
    bool RemoveKey(KeyType type, unsigned index);
    void RemoveKeys(KeyType type);

    // By index; false when there is no such key.
    bool GetPosKeyValue(unsigned index, int& frame, FPOINT& value) const { return mPosition.Get(index, frame, value); }
    bool GetScaleKeyValue(unsigned index, int& frame, FPOINT& value) const { return mScale.Get(index, frame, value); }
    bool GetRotationKeyValue(unsigned index, int& frame, float& value) const {
        return mRotation.Get(index, frame, value);
    }
    bool GetAlphaKeyValue(unsigned index, int& frame, float& value) const { return mAlpha.Get(index, frame, value); }
    bool GetColorKeyValue(unsigned index, int& frame, QVCOLOR& value) const;
    bool GetDivideKeyValue(unsigned index, int& frame, float& value) const { return mDivide.Get(index, frame, value); }

    bool SetPosKeyValue(unsigned index, const FPOINT& value) { return mPosition.Set(index, value); }
    bool SetScaleKeyValue(unsigned index, const FPOINT& value) { return mScale.Set(index, value); }
    bool SetRotationKeyValue(unsigned index, float value) { return mRotation.Set(index, value); }
    bool SetAlphaKeyValue(unsigned index, float value) { return mAlpha.Set(index, value); }
    bool SetColorKeyValue(unsigned index, QVCOLOR value) { return mColor.Set(index, ToFactors(value)); }
    bool SetDivideKeyValue(unsigned index, float value) { return mDivide.Set(index, value); }

    // By frame; these answer the key's index, or -1.
    int GetPosKeyValue(int frame, FPOINT& value) const { return mPosition.Find(frame, value); }
    int GetScaleKeyValue(int frame, FPOINT& value) const { return mScale.Find(frame, value); }
    int GetRotationKeyValue(int frame, float& value) const { return mRotation.Find(frame, value); }
    int GetAlphaKeyValue(int frame, float& value) const { return mAlpha.Find(frame, value); }
    int GetColorKeyValue(int frame, QVCOLOR& value) const;
    int GetDivideKeyValue(int frame, float& value) const { return mDivide.Find(frame, value); }

    int AddPosKey(int frame, const FPOINT& value) { return mPosition.Add(static_cast<float>(frame), value); }
    int AddScaleKey(int frame, const FPOINT& value) { return mScale.Add(static_cast<float>(frame), value); }
    int AddRotationKey(int frame, float value) { return mRotation.Add(static_cast<float>(frame), value); }
    int AddAlphaKey(int frame, float value) { return mAlpha.Add(static_cast<float>(frame), value); }
    int AddColorKey(int frame, QVCOLOR value) { return mColor.Add(static_cast<float>(frame), ToFactors(value)); }
    int AddDivideKey(int frame, float value) { return mDivide.Add(static_cast<float>(frame), value); }

    const std::vector<KeyPoint>& GetToolsKeyPoints(KeyType type) const { return mKeyPoints.at(type); }
    void SetToolsKeyPoints(KeyType type, const std::vector<KeyPoint>& points) { mKeyPoints.at(type) = points; }
    void ClearToolsKeyPoints(KeyType type) { mKeyPoints.at(type).clear(); }
    const std::vector<SamplePoint>& GetToolsSamplePoints(KeyType type) const { return mSamples.at(type); }
    void SetToolsSamplePoints(KeyType type, const std::vector<SamplePoint>& points) { mSamples.at(type) = points; }
    void ClearSamplePoints(KeyType type) { mSamples.at(type).clear(); }

    /// Not owned; null for none.
    void SetControl(const IEffectClipControl* control) { mControl = control; }
    const IEffectClipControl* GetControl() const { return mControl; }

protected:
    AbstractEffectClip() = default;

    void LoadKeys(const XMLIO::CINode& clip, int flags);
    void SaveKeys(XMLIO::CONode& clip, int flags) const;

    CPosKeyTable mPosition;       ///< From the parent, in its scale and rotation.
    CScaleKeyTable mScale;        ///< Times the parent's.
    CRotationKeyTable mRotation;  ///< Added to the parent's, in radians.
    CAlphaKeyTable mAlpha;        ///< Times the parent's.
    CColorKeyTable mColor;        ///< Times the parent's.
    CDivideKeyTable mDivide;      ///< The divide layer of a composite child.
    const IEffectClipControl* mControl = nullptr;

private:
    /// Calls `visit` with the table of that type.
    template <class Self, class Visit>
    static void WithTable(Self& self, KeyType type, Visit visit);

    void LoadToolsData(const XMLIO::CINode& tools);
    void SaveToolsData(XMLIO::CONode tools) const;

    std::array<std::vector<KeyPoint>, kKeyTypeCount> mKeyPoints;
    std::array<std::vector<SamplePoint>, kKeyTypeCount> mSamples;
};

}  // namespace Zandrel
