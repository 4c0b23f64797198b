#pragma once

#include "gui/core/window/Window.h"

namespace Gui {

class RichEditbox;

/// The game's floating notice: a short message in chat markup that fades in, rises a little, stays a moment and
/// destroys itself. Its look holds the read-only RichEditbox that shows the text; the tip sizes itself to it.
class MessageTip : public Window {
public:
    static const String WidgetTypeName, EventNamespace, EventStartFade, RichEditboxNameSuffix;
    static constexpr float d_SysTipHeight = 40, d_ConstHeight = 20, d_ConstWidth = 320;

    MessageTip(const String& type, const String& name);

    void initialiseComponents() override;

    RichEditbox* getRichEditbox() const;
    /// 1: a one-line notice that a touch takes away; 2: a system notice, four seconds, that ignores touches.
    void SetTipsType(int type);
    int GetTipsType() const { return mTipsType; }
    /// Back to the start of a new notice, without text.
    void InitSysMsgParamter();
    Size getTextSize() const;
    void sizeSelf();

    float getLifeTime() const { return mLifeTime; }
    float getElapsed() const { return mElapsed; }
    bool isFadeStarted() const { return mFadeStarted; }

protected:
    virtual void onStartFade(WindowEventArgs& e);
    virtual bool editbox_MouseDownHandler(const EventArgs& args);

    void onTextChanged(WindowEventArgs& e) override;
    void updateSelf(float elapsed) override;
    void onMouseClicked(MouseEventArgs& e) override;
    bool testClassName_impl(const String& className) const override;

private:
    void destroySelf();

    float mBasePosition = 0.5f;
    float mRiseOffset = 0;
    float mElapsed = 0;
    float mLifeTime = 2.0f;
    float mFadeInTime = 0.2f;
    int mTipsType = 1;
    bool mFadeStarted = false;
};

}  // namespace Gui
