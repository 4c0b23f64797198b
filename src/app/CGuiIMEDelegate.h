#pragma once

#include <string>

#include "runtime/CIMEDispatcher.h"

/// The soft keyboard of the GUI's edit boxes: opens and closes it, and passes what is typed to the scripts'
/// "orvo.LuaUIIMEManager". The scripts own it. Texts are UTF-8, and null is an empty one. Main thread only.
class CGuiIMEDelegate final : public Zandrel::CIMEDelegate {
public:
    /// Open and close the keyboard. Detaching takes the GUI's keyboard target away even when it fails.
    bool attachWithIME() override;
    bool detachWithIME() override;
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }

    /// A lone line feed ends the input; anything else goes to the scripts, and not into the delegate's own text.
    void insertText(const char* text, int length, bool replace) override;
    void deleteBackward() override;
    void dictationEnd() override;
    /// The scripts get the keyboard's height and the duration of its movement.
    void keyboardWillShow(Zandrel::CIMEKeyboardNotificationInfo& info) override;
    void keyboardWillHide(Zandrel::CIMEKeyboardNotificationInfo& info) override;

    const char* getContentText() override { return getString(); }
    const char* getString() const { return mText.c_str(); }
    /// Also hands the text to the scripts, and counts it.
    void setString(const char* text);
    /// The text alone: what the keyboard's own edit field starts with.
    void setInputText(const char* text) { mText = text ? text : ""; }
    /// The characters at the end of the last setString.
    int getCharCount() const { return mCharCount; }

    const char* getPlaceHolder() const { return mPlaceHolder.c_str(); }
    void setPlaceHolder(const char* text) { mPlaceHolder = text ? text : ""; }
    void setReturnKeyType(int type);

private:
    int mCharCount = 0;
    std::string mText;
    std::string mPlaceHolder;
};
