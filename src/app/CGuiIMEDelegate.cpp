/*
 * Links the soft keyboard to the edit boxes, whose logic lives in script: typed text, backspaces
 * and keyboard movements are forwarded to script functions. Attaching and detaching ask the base
 * class first, and the view's keyboard is switched only when it agrees. Without a view, the switch
 * is skipped and the result stays the same.
 */
#include "app/CGuiIMEDelegate.h"

#include <algorithm>

#include "gui/core/system/System.h"
#include "runtime/CDirector.h"
#include "runtime/CGLView.h"
#include "script/CLuaEngine.h"

using Zandrel::CallScript;

namespace {

constexpr const char* kInjectChar = "orvo.LuaUIIMEManager.InjectChar";

auto* GetView() {
    return Zandrel::CDirector::sharedDirector()->getOpenGLView();
}

void SetKeyboardOpen(bool open) {
    if (auto* view = GetView()) view->setIMEKeyboardState(open);
}

bool StartsCharacter(char byte) {
    // UTF-8 continuation bytes look like 10xxxxxx, so counting the others counts characters: C3 A9
    // is two bytes but one character.
    return (byte & 0xC0) != 0x80;
}

}  // namespace

bool CGuiIMEDelegate::attachWithIME() {
    if (!CIMEDelegate::attachWithIME()) return false;
    SetKeyboardOpen(true);
    return true;
}

bool CGuiIMEDelegate::detachWithIME() {
    if (auto* gui = Gui::System::getSingletonPtr()) gui->setKeyboardTargetWindow(nullptr);
    if (!CIMEDelegate::detachWithIME()) return false;
    SetKeyboardOpen(false);
    return true;
}

void CGuiIMEDelegate::insertText(const char* text, int length, bool replace) {
    const auto typed = text && length > 0 ? std::string_view(text, static_cast<size_t>(length)) : "";
    // The line feed must be the whole text; "a\n" is passed on as typed.
    if (typed == "\n") {
        detachWithIME();
        CallScript("orvo.LuaUIIMEManager.InjectDone");
    } else {
        CallScript(kInjectChar, typed, replace);
    }
}

void CGuiIMEDelegate::deleteBackward() {
    CallScript("orvo.LuaUIIMEManager.OnBackSpace");
}

void CGuiIMEDelegate::dictationEnd() {
    CallScript("orvo.LuaUIIMEManager.DictationEnd");
}

void CGuiIMEDelegate::keyboardWillShow(Zandrel::CIMEKeyboardNotificationInfo& info) {
    CallScript("orvo.LuaUIIMEManager.KeyboardWillShow", info.height, info.duration);
}

void CGuiIMEDelegate::keyboardWillHide(Zandrel::CIMEKeyboardNotificationInfo& info) {
    CallScript("orvo.LuaUIIMEManager.KeyboardWillHide", info.height, info.duration);
}

void CGuiIMEDelegate::setString(const char* text) {
    setInputText(text);
    CallScript(kInjectChar, mText);
    // Counted after the script call, so InjectChar still sees the former count, and a text it sets
    // through setInputText is the one counted.
    mCharCount = static_cast<int>(std::count_if(mText.begin(), mText.end(), StartsCharacter));
}

void CGuiIMEDelegate::setReturnKeyType(int type) {
    if (auto* view = GetView()) view->setReturnKeyType(type);
}
