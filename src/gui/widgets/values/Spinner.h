#pragma once

#include "gui/core/window/Window.h"

namespace Gui {

class Editbox;
class PushButton;

/// A number between a minimum and a maximum, typed into an edit box or stepped by two buttons.
class Spinner : public Window {
public:
    /// How the number is written, and so what can be typed. All but the first show it truncated to an int.
    enum TextInputMode : int { FloatingPoint, Integer, Hexadecimal, Octal };

    static const String WidgetTypeName, EventNamespace;
    static const String EditboxNameSuffix, IncreaseButtonNameSuffix, DecreaseButtonNameSuffix;
    static const String EventValueChanged, EventStepChanged, EventMaximumValueChanged, EventMinimumValueChanged;
    static const String EventTextInputModeChanged;

    Spinner(const String& type, const String& name);

    void initialiseComponents() override;
    Editbox* getEditbox() const;
    PushButton* getIncreaseButton() const;
    PushButton* getDecreaseButton() const;

    double getCurrentValue() const { return mValue; }
    /// The minimum wins where the limits cross. A value beyond a limit is announced even when nothing comes of it.
    void setCurrentValue(double value);
    double getStepSize() const { return mStepSize; }
    void setStepSize(double step);
    double getMaximumValue() const { return mMaxValue; }
    void setMaximumValue(double max);
    double getMinimumValue() const { return mMinValue; }
    void setMinimumValue(double min);
    TextInputMode getTextInputMode() const { return mMode; }
    /// Throws InvalidRequestException for an unknown mode.
    void setTextInputMode(TextInputMode mode);

protected:
    /// The edit box's number; 0 while it has no digit yet. Throws InvalidRequestException for any other text.
    virtual double getValueFromText() const;
    virtual String getTextFromValue() const;
    virtual void onValueChanged(WindowEventArgs& e);
    virtual void onStepChanged(WindowEventArgs& e);
    virtual void onMaximumValueChanged(WindowEventArgs& e);
    virtual void onMinimumValueChanged(WindowEventArgs& e);
    virtual void onTextInputModeChanged(WindowEventArgs& e);

    void onTextChanged(WindowEventArgs& e) override;
    void onFontChanged(WindowEventArgs& e) override;
    void onActivated(ActivationEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;

private:
    static constexpr auto kNoMode = static_cast<TextInputMode>(-1);

    Editbox* findEditbox() const;
    /// Writes the value into the edit box without the box's events.
    void showValue();
    bool handleEditboxChanged(const EventArgs& e);
    Event::Subscriber stepper(double direction);

    double mValue = 1;
    double mStepSize = 1;
    double mMaxValue = 32767;
    double mMinValue = -32768;
    TextInputMode mMode = kNoMode;  ///< Until there is an edit box.
};

}  // namespace Gui
