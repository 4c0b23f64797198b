#pragma once

#include <vector>

#include "engine/geometry/Geometry.h"

namespace Zandrel {

/// The soft keyboard's movement as it shows or hides.
struct CIMEKeyboardNotificationInfo {
    FRECT begin;
    FRECT end;
    float duration = 0;  ///< In seconds.
    float height = 0;    ///< Of the keyboard when it is shown, in pixels.
};

/// Something that can take text from the soft keyboard. It is known to the dispatcher for as long as it lives.
class CIMEDelegate {
public:
    CIMEDelegate(const CIMEDelegate&) = delete;
    CIMEDelegate& operator=(const CIMEDelegate&) = delete;
    virtual ~CIMEDelegate();

    /// Ask the dispatcher for the keyboard, and give it back; false when it refuses.
    virtual bool attachWithIME();
    virtual bool detachWithIME();

    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}

    // For the attached delegate alone. Text is UTF-8.
    virtual void insertText(const char* /*text*/, int /*length*/, bool /*force*/) {}
    virtual void deleteBackward() {}
    virtual const char* getContentText() { return nullptr; }

    // For every delegate.
    virtual void keyboardWillShow(CIMEKeyboardNotificationInfo&) {}
    virtual void keyboardDidShow(CIMEKeyboardNotificationInfo&) {}
    virtual void keyboardWillHide(CIMEKeyboardNotificationInfo&) {}
    virtual void keyboardDidHide(CIMEKeyboardNotificationInfo&) {}
    virtual void dictationEnd() {}

protected:
    CIMEDelegate();
};

/// Passes what is typed on the soft keyboard to the one delegate that is attached; without one it is dropped.
/// Render thread only.
class CIMEDispatcher {
public:
    static CIMEDispatcher* sharedDispatcher();

    void addDelegate(CIMEDelegate* delegate);
    /// An attached delegate loses the keyboard without being told.
    void removeDelegate(CIMEDelegate* delegate);

    /// False unless the delegate is registered and can attach, and the one attached now can detach.
    bool attachDelegateWithIME(CIMEDelegate* delegate);
    /// False unless the delegate is the attached one and can detach.
    bool detachDelegateWithIME(CIMEDelegate* delegate);

    /// A null or empty text is passed on only with `force`.
    void dispatchInsertText(const char* text, int length, bool force);
    void dispatchDeleteBackward();
    /// Never null.
    const char* getContentText();

    // These reach every delegate, the newest first.
    void dispatchKeyboardWillShow(CIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(CIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(CIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(CIMEKeyboardNotificationInfo& info);
    void dispatchDictationRecordingEnd();

private:
    CIMEDispatcher() = default;

    bool isRegistered(const CIMEDelegate* delegate) const;
    template <typename... Arguments>
    void broadcast(void (CIMEDelegate::*operation)(Arguments&...), Arguments&... arguments);

    std::vector<CIMEDelegate*> mDelegates;  ///< The newest first.
    CIMEDelegate* mAttached = nullptr;
};

}  // namespace Zandrel
