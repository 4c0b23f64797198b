#pragma once

#include <jni.h>

#include <functional>
#include <string>
#include <type_traits>

#include "app/MainThread.h"
#include "platform/java/JniHelper.h"

/// Heads the definition of a static native method of a class below com.orvo.
#define SELKOR_EXPORT(Result, name) extern "C" JNIEXPORT Result JNICALL Java_com_orvo_##name

namespace Jni {

/// Runs an export's body. No exception may unwind into the VM: one is logged, and the answer is then 0 or null.
template <class Body>
std::invoke_result_t<Body> Guarded(const char* exportName, Body body) noexcept {
    try {
        return body();
    } catch (...) {
        LogCurrentException(exportName);
        return std::invoke_result_t<Body>();
    }
}

/// An argument as a value that outlives the export's call: strings in UTF-8, flags as bool.
template <class Number>
Number Copy(Number number) {
    return number;
}
inline bool Copy(jboolean flag) {
    return flag != JNI_FALSE;
}
inline std::string Copy(jstring text) {
    return Zandrel::JniHelper::jstring2string(text);
}

/// The whole body of a callback that may come on any Java thread: a coming frame calls `function` with copies of
/// the arguments.
template <class Function, class... Args>
void Post(Function function, Args... args) noexcept {
    Guarded("a callback from Java", [&] { PostToMainThread(std::bind_front(function, Copy(args)...)); });
}

}  // namespace Jni
