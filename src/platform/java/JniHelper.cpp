/*
 * Reaches Java through one process-wide VM pointer: setJavaVM stores it, getEnv asks it for the
 * calling thread's environment, and the class, method and string calls build on that. setJavaVM
 * has to come first, since until then getEnv answers null and the lookups fail. Both kinds of
 * method lookup share LookUp and differ only in the ID finder that they hand it.
 */
#include "platform/java/JniHelper.h"

#include "platform/AndroidLog.h"
#include "platform/java/JavaText.h"

namespace Zandrel {
namespace {

jmethodID GetInstanceMethodID(JNIEnv* env, jclass type, const char* method, const char* signature) {
    const jmethodID id = env->GetMethodID(type, method, signature);
    if (!id) {
        JniHelper::log(std::string("Failed to find method id of ") + method);
        // A failed GetMethodID leaves a Java exception pending, and most JNI calls are forbidden
        // until it is cleared.
        env->ExceptionClear();
    }
    return id;
}

bool LookUp(JniMethodInfo_& info, const char* className, const char* method, const char* signature,
            jmethodID (*findMethod)(JNIEnv*, jclass, const char*, const char*)) {
    JNIEnv* env = JniHelper::getEnv();
    const jclass type = env ? JniHelper::getClassID(className, env) : nullptr;
    if (!type) return false;

    const jmethodID id = findMethod(env, type, method, signature);
    if (!id) {
        // On this path the caller gets no JniMethodInfo_, so nobody else could release the class
        // reference.
        env->DeleteLocalRef(type);
        return false;
    }
    // Written only on success: a failed lookup leaves the caller's `info` as it was.
    info = {env, type, id};
    return true;
}

}  // namespace

JavaVM* JniHelper::m_psJavaVM = nullptr;

void JniHelper::setJavaVM(JavaVM* vm) {
    m_psJavaVM = vm;
}

JavaVM* JniHelper::getJavaVM() {
    return m_psJavaVM;
}

JNIEnv* JniHelper::getEnv() {
    void* env = nullptr;
    // GetEnv does not attach a thread, so a detached one ends here just as a missing VM does.
    if (!m_psJavaVM || m_psJavaVM->GetEnv(&env, JNI_VERSION_1_4) != JNI_OK) {
        log("Failed to get the environment using GetEnv()");
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

jclass JniHelper::getClassID(const char* className, JNIEnv* env) {
    if (!env) env = getEnv();
    if (!env) return nullptr;

    const jclass type = env->FindClass(className);
    if (!type) {
        log(std::string("Failed to find class of ") + className);
        env->ExceptionClear();
    }
    return type;
}

jmethodID JniHelper::getStaticMethodID(JNIEnv* env, jclass type, const char* method, const char* signature) {
    const jmethodID id = env->GetStaticMethodID(type, method, signature);
    if (!id) {
        log(std::string("Failed to find static method id of ") + method);
        env->ExceptionClear();
    }
    return id;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo_& info, const char* className, const char* method,
                                    const char* signature) {
    return LookUp(info, className, method, signature, getStaticMethodID);
}

bool JniHelper::getMethodInfo(JniMethodInfo_& info, const char* className, const char* method, const char* signature) {
    return LookUp(info, className, method, signature, GetInstanceMethodID);
}

// Strings cross as UTF-16: the VM's "modified UTF-8" spells four-byte characters differently from ours, and aborts
// the process on bytes that it does not accept.
std::string JniHelper::jstring2string(jstring text) {
    JNIEnv* env = text ? getEnv() : nullptr;
    if (!env) return {};

    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    // The region is copied into our own buffer, so there is nothing to release. `length` counts
    // UTF-16 units: a character outside the basic plane takes two.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return Platform::FromJavaText(units);
}

jstring JniHelper::newString(JNIEnv* env, std::string_view text) {
    const std::u16string units = Platform::ToJavaText(text);
    // The length goes along, so a zero character inside the text does not cut it short.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

void JniHelper::log(const std::string& text) {
    Platform::WriteAndroidLog(Platform::LogPriority::Debug, "Fennibar", text.c_str());
}

}  // namespace Zandrel
