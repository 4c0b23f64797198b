#pragma once

#include <array>

#include "gui/core/window/Window.h"

namespace Gui {

/// What the progress bars share. Their values are fractions, clamped to 0..1.
class ProgressBarBase : public Window {
public:
    static const String EventProgressChanged;

    float getStep() const { return mStep; }
    void setStepSize(float step) { mStep = step; }

protected:
    ProgressBarBase(const String& type, const String& name, const String& className)
        : Window(type, name), mClassName(className) {}

    virtual void onProgressChanged(WindowEventArgs& e);
    bool testClassName_impl(const String& className) const override;

    /// Stores and announces a value; false when it was that already.
    bool changeValue(float& value, float wanted);

private:
    const String mClassName;
    float mStep = 0.01f;
};

class ProgressBar : public ProgressBarBase {
public:
    static const String WidgetTypeName, EventNamespace;
    /// Follows the EventProgressChanged that reaches 1.
    static const String EventProgressDone;

    /// A note for the scripts; drawing does not read it.
    enum BarType : int { RedBar, GreenBar, BuleBar, YellowBar, ColorfulBar };

    ProgressBar(const String& type, const String& name);

    float getProgress() const { return mProgress; }
    void setProgress(float progress);
    void adjustProgress(float delta) { setProgress(mProgress + delta); }
    int getBarType() const { return mBarType; }
    void setBarType(int type) { mBarType = type; }

protected:
    virtual void onProgressDone(WindowEventArgs& e);

private:
    float mProgress = 0;
    int mBarType = GreenBar;
};

/// A progress bar whose frame is optional, and off at first.
class FramedProgressBar : public ProgressBarBase {
public:
    bool isFrameEnable() const { return mFrameEnabled; }
    void SetFrameEnable(bool enabled);

protected:
    using ProgressBarBase::ProgressBarBase;

private:
    bool mFrameEnabled = false;
};

/// One value growing from the left and one from the right.
class ProgressBarTwoValue : public FramedProgressBar {
public:
    static const String WidgetTypeName, EventNamespace;

    ProgressBarTwoValue(const String& type, const String& name);

    float getProgress() const { return mProgress; }
    void setProgress(float progress) { changeValue(mProgress, progress); }
    void adjustProgress(float delta) { setProgress(mProgress + delta); }
    float getReverseProgress() const { return mReverseProgress; }
    /// At most what the progress leaves at this moment. Fires nothing.
    void setReverseProgress(float progress);

private:
    float mProgress = 0;
    float mReverseProgress = 0;
};

/// Three values, drawn over one another. An index other than 0 to 2 throws InvalidRequestException.
class ProgressBarTriValue : public FramedProgressBar {
public:
    static const String WidgetTypeName, EventNamespace;

    ProgressBarTriValue(const String& type, const String& name);

    float getProgress(int index) const { return mValues[checked(index)]; }
    void setProgress(int index, float progress) { changeValue(mValues[checked(index)], progress); }
    void adjustProgress(int index, float delta) { setProgress(index, getProgress(index) + delta); }

private:
    size_t checked(int index) const;

    std::array<float, 3> mValues{};
};

}  // namespace Gui
