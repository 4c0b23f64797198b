#pragma once

#include "gui/core/window/WindowRenderer.h"

namespace Gui {

/// Draws the state "Enabled" and, in the area "ProgressArea", "EnabledProgress"; each with "Disabled" for a disabled
/// bar. A horizontal fill is stretched, and lengthened by the property "ExtraOffset"; a vertical one is cut off.
class SkinProgressBar : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinProgressBar(const String& type);

    void render() override;

    bool isVertical() const { return mVertical; }
    void setVertical(bool vertical);
    /// Whether the bar fills from the right or the top.
    bool isReversed() const { return mReversed; }
    void setReversed(bool reversed);

private:
    bool mVertical = false;
    bool mReversed = false;
};

/// Draws a ProgressBarTwoValue: "Frame", the progress in red, the gap, the reverse progress in white, and "LabelText".
class SkinProgressBarTwoValue : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinProgressBarTwoValue(const String& type) : WindowRenderer(type) {}

    void render() override;
};

/// Draws the first value of a ProgressBarTriValue over its second. The third value and the vertical flag do not show.
class SkinProgressBarTriValue : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinProgressBarTriValue(const String& type) : WindowRenderer(type) {}

    void render() override;

    bool isVertical() const { return mVertical; }
    void setVertical(bool vertical) { mVertical = vertical; }
    bool isFirstPartReversed() const { return mFirstReversed; }
    void setFirstPartReversed(bool reversed) { mFirstReversed = reversed; }
    bool isSecondPartReversed() const { return mSecondReversed; }
    void setSecondPartReversed(bool reversed) { mSecondReversed = reversed; }
    bool isThirdPartReversed() const { return mThirdReversed; }
    void setThirdPartReversed(bool reversed) { mThirdReversed = reversed; }

private:
    void renderSection(const String& ordinal, float progress, bool reversed) const;

    bool mVertical = false;
    bool mFirstReversed = false;
    bool mSecondReversed = false;
    bool mThirdReversed = false;
};

}  // namespace Gui
