// The library's loading, and the natives of GameRenderer, which come on the main thread.

#include <algorithm>
#include <vector>

#include "app/StartUp.h"
#include "bindings/Bindings.h"
#include "jni/Export.h"
#include "runtime/CApplication.h"
#include "runtime/CDirector.h"
#include "runtime/CIMEDispatcher.h"

using Jni::Guarded;
using Zandrel::CApplication;
using Zandrel::CDirector;
using Zandrel::CGLView;
using Zandrel::CIMEDispatcher;

namespace {

/// Null until the engine has been started; input that comes earlier is dropped.
CGLView* View() {
    return CDirector::sharedDirector()->getOpenGLView();
}

/// The arrays of one batch of touches, copied. Where they differ in length, the shortest holds.
class TouchBatch {
public:
    using Operation = void (CGLView::*)(int, long*, float*, float*, double*, float*);

    // Lengths of 3, 2, 3 and 3 give a count of 2, and a null array gives 0. The regions read below
    // thus lie inside their arrays, and JNI raises no bounds exception.
    TouchBatch(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys, jdoubleArray times)
        : mCount(std::min({Length(env, ids), Length(env, xs), Length(env, ys), Length(env, times)})),
          mXs(mCount),
          mYs(mCount),
          mTimes(mCount),
          mForces(mCount) {
        if (mCount == 0) return;
        // A jint has 32 bits, while the view takes long, which has 64 on a 64-bit device; the ids
        // therefore pass through a buffer and are widened.
        std::vector<jint> javaIds(mCount);
        env->GetIntArrayRegion(ids, 0, mCount, javaIds.data());
        mIds.assign(javaIds.begin(), javaIds.end());
        env->GetFloatArrayRegion(xs, 0, mCount, mXs.data());
        env->GetFloatArrayRegion(ys, 0, mCount, mYs.data());
        env->GetDoubleArrayRegion(times, 0, mCount, mTimes.data());
    }

    void Deliver(Operation operation) {
        if (CGLView* view = View()) {
            (view->*operation)(mCount, mIds.data(), mXs.data(), mYs.data(), mTimes.data(), mForces.data());
        }
    }

private:
    static jsize Length(JNIEnv* env, jarray array) { return array ? env->GetArrayLength(array) : 0; }

    // Declared first, because members are initialised in this order and the vectors take their
    // length from it.
    jsize mCount;
    std::vector<long> mIds;
    std::vector<float> mXs;
    std::vector<float> mYs;
    std::vector<double> mTimes;
    // Java sends no forces, so these stay zero.
    std::vector<float> mForces;
};

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    Guarded(__func__, [&] {
        Zandrel::JniHelper::setJavaVM(vm);
        InstallScriptBindings();
        PrepareGameApplication();
    });
    // Answered outside the guard: if a step above throws, the failure is logged and the library
    // still loads.
    return JNI_VERSION_1_4;
}

SELKOR_EXPORT(void, lib_GameRenderer_nativeInit)(JNIEnv*, jclass, jint width, jint height) {
    // __func__ is evaluated outside the lambda, so a logged failure carries the export's name;
    // inside, it would name the lambda's call operator.
    Guarded(__func__, [&] { OnSurfaceCreated(width, height); });
}

SELKOR_EXPORT(void, lib_GameRenderer_nativeRender)(JNIEnv*, jclass) {
    Guarded(__func__, [] { CDirector::sharedDirector()->mainLoop(); });
}

SELKOR_EXPORT(void, lib_GameRenderer_nativeOnPause)(JNIEnv*, jclass, jboolean flag) {
    Guarded(__func__, [&] {
        if (View()) CApplication::sharedApplication()->applicationDidEnterBackground(flag);
    });
}

SELKOR_EXPORT(void, lib_GameRenderer_nativeOnResume)(JNIEnv*, jclass) {
    Guarded(__func__, [] {
        if (View()) CApplication::sharedApplication()->applicationWillEnterForeground();
    });
}

// Phase is pasted into both names: Begin defines nativeTouchesBegin and delivers to
// CGLView::handleTouchesBegin, so the Java method and the view's method must keep the same ending.
// The batch is built inside the guard because its vectors may throw.
#define SELKOR_TOUCH_EXPORT(Phase)                                                                               \
    SELKOR_EXPORT(void, lib_GameRenderer_nativeTouches##Phase)                                                   \
    (JNIEnv * env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys, jdoubleArray times) {                  \
        Guarded(__func__, [&] { TouchBatch(env, ids, xs, ys, times).Deliver(&CGLView::handleTouches##Phase); }); \
    }

SELKOR_TOUCH_EXPORT(Begin)
SELKOR_TOUCH_EXPORT(Move)
SELKOR_TOUCH_EXPORT(End)
SELKOR_TOUCH_EXPORT(Cancel)

SELKOR_EXPORT(jboolean, lib_GameRenderer_nativeKeyDown)(JNIEnv*, jclass, jint keyCode) {
    Guarded(__func__, [&] {
        if (CGLView* view = View()) view->handleKeyDown(keyCode);
    });
    // Java hears false for every key, whether a view handled it, none existed yet or the handler
    // threw.
    return JNI_FALSE;
}

SELKOR_EXPORT(void, lib_GameRenderer_nativeInsertText)(JNIEnv*, jclass, jstring javaText) {
    Guarded(__func__, [&] {
        const std::string text = Jni::Copy(javaText);
        // The length counts bytes of UTF-8, not characters: a single é gives 2. The pointer is
        // good until text goes out of scope, so it covers just this call.
        CIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), static_cast<int>(text.size()), true);
    });
}

SELKOR_EXPORT(void, lib_GameRenderer_nativeDeleteBackward)(JNIEnv*, jclass) {
    Guarded(__func__, [] { CIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward(); });
}

SELKOR_EXPORT(jstring, lib_GameRenderer_nativeGetContentText)(JNIEnv* env, jclass) {
    // The lambda's result type is also that of the fallback, so a throw gives Java a null string.
    return Guarded(__func__, [&] {
        return Zandrel::JniHelper::newString(env, CIMEDispatcher::sharedDispatcher()->getContentText());
    });
}
