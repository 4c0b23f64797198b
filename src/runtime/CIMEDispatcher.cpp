/*
 * Keeps a list of delegates and at most one attached delegate, which alone receives typed text.
 * Delegates enter the list in their constructor and leave it in their destructor. Attaching asks
 * the present holder and then the newcomer, and changes nothing unless both agree. Keyboard
 * notices go through broadcast to the whole list, attached or not.
 */
#include "runtime/CIMEDispatcher.h"

#include <algorithm>
#include <utility>

namespace Zandrel {

CIMEDelegate::CIMEDelegate() {
    CIMEDispatcher::sharedDispatcher()->addDelegate(this);
}

CIMEDelegate::~CIMEDelegate() {
    // The derived part is already gone here, so a virtual call would reach only the base version.
    CIMEDispatcher::sharedDispatcher()->removeDelegate(this);
}

bool CIMEDelegate::attachWithIME() {
    return CIMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this);
}

bool CIMEDelegate::detachWithIME() {
    return CIMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this);
}

CIMEDispatcher* CIMEDispatcher::sharedDispatcher() {
    // Never destroyed, since a delegate may be owned by a static object that is older.
    static auto* const dispatcher = new CIMEDispatcher;
    return dispatcher;
}

bool CIMEDispatcher::isRegistered(const CIMEDelegate* delegate) const {
    return std::find(mDelegates.begin(), mDelegates.end(), delegate) != mDelegates.end();
}

void CIMEDispatcher::addDelegate(CIMEDelegate* delegate) {
    // A second entry would make the delegate hear each notice twice.
    if (delegate && !isRegistered(delegate)) mDelegates.insert(mDelegates.begin(), delegate);
}

void CIMEDispatcher::removeDelegate(CIMEDelegate* delegate) {
    // Otherwise later text would go to a destroyed object.
    if (delegate == mAttached) mAttached = nullptr;
    std::erase(mDelegates, delegate);
}

bool CIMEDispatcher::attachDelegateWithIME(CIMEDelegate* delegate) {
    // Only pointers are compared, so a null or unregistered delegate is refused without being
    // touched.
    if (!isRegistered(delegate)) return false;
    const bool takesOver = mAttached && mAttached != delegate;
    if ((takesOver && !mAttached->canDetachWithIME()) || !delegate->canAttachWithIME()) return false;

    // Cleared before the call, so a handler that looks at the dispatcher finds nobody attached.
    if (takesOver) std::exchange(mAttached, nullptr)->didDetachWithIME();
    mAttached = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool CIMEDispatcher::detachDelegateWithIME(CIMEDelegate* delegate) {
    if (!delegate || delegate != mAttached || !delegate->canDetachWithIME()) return false;
    mAttached = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void CIMEDispatcher::dispatchInsertText(const char* text, int length, bool force) {
    // With `force` the text may be null, which an override of insertText must accept.
    if (mAttached && (force || (text && length > 0))) mAttached->insertText(text, length, force);
}

void CIMEDispatcher::dispatchDeleteBackward() {
    if (mAttached) mAttached->deleteBackward();
}

const char* CIMEDispatcher::getContentText() {
    // The text is not copied: it lasts only as long as the delegate keeps it.
    const char* text = mAttached ? mAttached->getContentText() : nullptr;
    return text ? text : "";
}

// Arguments go by reference, so what one handler changes the later ones see.
template <typename... Arguments>
void CIMEDispatcher::broadcast(void (CIMEDelegate::*operation)(Arguments&...), Arguments&... arguments) {
    // Over a copy, since a handler may make or destroy delegates.
    for (CIMEDelegate* delegate : std::vector(mDelegates)) {
        // Skips a delegate that an earlier handler destroyed; one made during the broadcast is not
        // in the copy and misses it.
        if (isRegistered(delegate)) (delegate->*operation)(arguments...);
    }
}

void CIMEDispatcher::dispatchKeyboardWillShow(CIMEKeyboardNotificationInfo& info) {
    broadcast(&CIMEDelegate::keyboardWillShow, info);
}

void CIMEDispatcher::dispatchKeyboardDidShow(CIMEKeyboardNotificationInfo& info) {
    broadcast(&CIMEDelegate::keyboardDidShow, info);
}

void CIMEDispatcher::dispatchKeyboardWillHide(CIMEKeyboardNotificationInfo& info) {
    broadcast(&CIMEDelegate::keyboardWillHide, info);
}

void CIMEDispatcher::dispatchKeyboardDidHide(CIMEKeyboardNotificationInfo& info) {
    broadcast(&CIMEDelegate::keyboardDidHide, info);
}

void CIMEDispatcher::dispatchDictationRecordingEnd() {
    broadcast(&CIMEDelegate::dictationEnd);
}

}  // namespace Zandrel
