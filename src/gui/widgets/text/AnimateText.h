#pragma once

#include "gui/core/window/Window.h"

namespace Gui {

/// A text that appears character by character, at a set number of characters a second, as the window is updated.
/// A tap fires "AnimateTextClicked", at the press.
class AnimateText : public Window {
public:
    static const String WidgetTypeName, EventNamespace;
    /// With the MouseEventArgs of the press.
    static const String EventAnimateTextClicked;

    AnimateText(const String& type, const String& name);

    /// A text other than the present one starts the reveal over.
    void setText(const String& text, unsigned textColour = 0, bool fireTextChanged = true) override;
    /// Parsed from the part shown so far.
    const RenderedString& getRenderedString() const override;

    /// Hides the text again and starts the reveal over.
    void Reset();
    /// Shows the whole text at once.
    void ShowAllText();
    void SetTextSpeed(int charactersPerSecond) { mTextSpeed = charactersPerSecond; }
    int GetTextSpeed() const { return mTextSpeed; }
    /// The part of the text that is shown now.
    const String& GetDrawText() const { return mDrawnText; }
    /// Seconds since the whole text became visible.
    float GetTextEndTime() const { return mEndTime; }
    bool isTextEnd() const { return mFinished; }

    void onMouseButtonDown(MouseEventArgs& e) override;

protected:
    void updateSelf(float elapsed) override;
    bool testClassName_impl(const String& className) const override;

private:
    void showDrawnText(const String& text);
    void restart(bool finished, const String& drawn);

    float mElapsed = 0;
    float mEndTime = 0;
    bool mFinished = false;
    String mDrawnText;
    int mTextSpeed = 16;
};

}  // namespace Gui
