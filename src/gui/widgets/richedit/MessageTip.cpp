/*
 * Runs a short-lived window from accumulated frame time: updateSelf adds up the elapsed seconds,
 * announces the fade, sets alpha and vertical position, and ends the window when its life is used
 * up. Text takes another path, in which onTextChanged passes the markup to the child edit box and
 * then fits the window to the laid-out result. Call InitSysMsgParamter before SetTipsType, because
 * it puts back the two-second life that the system type lengthens.
 */
#include "gui/widgets/richedit/MessageTip.h"

#include "gui/core/window/WindowManager.h"
#include "gui/widgets/Components.h"
#include "gui/widgets/richedit/RichEditbox.h"

namespace Gui {
namespace {

constexpr int kOneLineTip = 1;
constexpr int kSystemTip = 2;
/// How far the tip rises each frame, as a share of its parent's height.
constexpr float kRiseStep = 0.007f;

}  // namespace

const String MessageTip::WidgetTypeName("Gui/MessageTip");
const String MessageTip::EventNamespace("MessageTip");
const String MessageTip::EventStartFade("StartFade");
const String MessageTip::RichEditboxNameSuffix("__auto_richeditbox__");

MessageTip::MessageTip(const String& type, const String& name) : Window(type, name) {}

bool MessageTip::testClassName_impl(const String& className) const {
    return className == "MessageTip" || Window::testClassName_impl(className);
}

RichEditbox* MessageTip::getRichEditbox() const {
    return FindComponent<RichEditbox>(*this, RichEditboxNameSuffix);
}

void MessageTip::initialiseComponents() {
    if (RichEditbox* box = getRichEditbox()) {
        box->SetBackGroundEnable(false);
        box->setReadOnly(true);
        box->setShowVertScrollbar(false);
        // Forced hiding outranks the other scrollbar settings, so text taller than the box does
        // not bring the bar back.
        box->SetForceHideVerscroll(true);
        box->subscribeEvent(Window::EventMouseButtonDown,
                            [this](const EventArgs& args) { return editbox_MouseDownHandler(args); });
    }
    performChildWindowLayout();
}

void MessageTip::SetTipsType(int type) {
    mTipsType = type;
    RichEditbox* box = getRichEditbox();
    if (type == kOneLineTip) {
        if (box) box->setFont("sysfont-14");
        setSize(UVector2(UDim(0, d_ConstWidth), UDim(0, d_ConstHeight)));
    } else if (type == kSystemTip) {
        mLifeTime = 4.0f;
        disable();
        if (box) box->setFont("sysfont-14");
        // A parent 1280 pixels wide gives a tip of 1080. The size holds until the next text
        // change, when sizeSelf fits the window to its text.
        setSize(UVector2(UDim(0, getParentPixelWidth() - 200), UDim(0, d_SysTipHeight)));
    }
}

// Leaves the type, the size and the enabled state as they were.
void MessageTip::InitSysMsgParamter() {
    mBasePosition = 0.5f;
    mRiseOffset = 0;
    mElapsed = 0;
    mLifeTime = 2.0f;
    mFadeInTime = 0.2f;
    mFadeStarted = false;
    setText("");
}

Size MessageTip::getTextSize() const {
    const RichEditbox* box = getRichEditbox();
    Size size = box ? box->GetExtendSize() : Size(0, 0);
    // For text measuring 100 by 18, a disabled one-line tip is 114 by 25, an enabled one 320 by
    // 28, and other types 114 by 32.
    if (mTipsType == kOneLineTip) {
        if (isDisabled()) {
            size.width += 14;
            size.height += 7;
        } else {
            size.width = d_ConstWidth;
            size.height += 10;
        }
    } else {
        size.width += 14;
        size.height += 14;
    }
    return size;
}

void MessageTip::sizeSelf() {
    const Size size = getTextSize();
    setSize(UVector2(UDim(0, size.width), UDim(0, size.height)));
}

void MessageTip::onTextChanged(WindowEventArgs& e) {
    Window::onTextChanged(e);
    if (RichEditbox* box = getRichEditbox(); box && getText() != box->GetPureText()) {
        box->Clear();
        box->AppendParseText(getText(), false);
        // Appending only queues the components; they must be laid out here before sizeSelf reads
        // the box's extent.
        box->Refresh();
    }
    sizeSelf();
}

void MessageTip::onStartFade(WindowEventArgs& e) {
    mFadeStarted = true;
    fireEvent(EventStartFade, e, EventNamespace);
}

void MessageTip::destroySelf() {
    // The window manager keeps the tip until the frame ends, so the update that called this may still return
    // through it; nothing of the tip is touched after.
    WindowManager::getSingleton().destroyWindow(this);
}

void MessageTip::updateSelf(float elapsed) {
    Window::updateSelf(elapsed);
    if (d_destructionStarted) return;
    mElapsed += elapsed;
    // With a life of two seconds this fires once more than one second has passed, and the flag
    // keeps it from firing again.
    if (mLifeTime - mElapsed < 1 && !mFadeStarted) notify(&MessageTip::onStartFade);
    if (d_destructionStarted) return;  // a handler of "StartFade" may have ended the tip
    if (mLifeTime > 0 && mElapsed < mLifeTime) {
        // Alpha grows in step with time: 0.1 seconds into a 0.2 second fade gives 0.5.
        setAlpha(mElapsed * (1 / mFadeInTime));
    } else {
        return destroySelf();
    }
    const float top = mTipsType == kSystemTip ? 0.2f : 0.41f;
    float position = mBasePosition;
    if (top - mRiseOffset > mBasePosition) {
        mRiseOffset += kRiseStep;
        position = top - mRiseOffset;
    }
    setYPosition(UDim(position, 0));
}

void MessageTip::onMouseClicked(MouseEventArgs& e) {
    Window::onMouseClicked(e);
    if (!d_destructionStarted && mTipsType == kOneLineTip) destroySelf();
}

bool MessageTip::editbox_MouseDownHandler(const EventArgs& /*args*/) {
    if (!d_destructionStarted) destroySelf();
    return true;
}

}  // namespace Gui
