#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace Zandrel {

/// One looked-up method. The caller deletes the local reference `classID`.
struct JniMethodInfo_ {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

/// Keeps the Java VM, looks up classes and methods, and converts strings. For threads that the Java half has
/// attached. Failures go to the Android log and leave no exception pending. Most callers want JavaCall.h instead.
class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    /// Null without a VM or on a thread that is not attached.
    static JNIEnv* getEnv();

    /// A local reference, or null. A null `env` means the calling thread's.
    static jclass getClassID(const char* className, JNIEnv* env = nullptr);
    static jmethodID getStaticMethodID(JNIEnv* env, jclass type, const char* method, const char* signature);
    static bool getStaticMethodInfo(JniMethodInfo_& info, const char* className, const char* method,
                                    const char* signature);
    static bool getMethodInfo(JniMethodInfo_& info, const char* className, const char* method, const char* signature);

    /// The text as standard UTF-8; "" for null. Half a surrogate pair becomes U+FFFD.
    static std::string jstring2string(jstring text);

    /// A local reference to the UTF-8 text as a Java string. Invalid bytes become U+FFFD.
    static jstring newString(JNIEnv* env, std::string_view text);

    static void log(const std::string& text);

private:
    static JavaVM* m_psJavaVM;
};

}  // namespace Zandrel

/// The application shell's names for the same helper.
namespace RVKT {
using Zandrel::JniHelper;
using Zandrel::JniMethodInfo_;
}  // namespace RVKT
