/*
 * Runs the Java side of the game inside this process: the constructor starts a VM and finds two
 * classes, and the other methods call the renderer's static methods or read the host's static
 * fields. Calls to the renderer look the method up by name and signature, and end in a check that
 * turns a Java exception into a C++ one. The environment belongs to the thread that created the
 * VM, so an object has to be used on the thread that constructed it.
 */
#include "launcher/JavaHalf.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "platform/java/JavaText.h"

namespace Host {
namespace {

std::vector<std::string> VmOptions(const Options& options) {
    const std::string libraries = InstallDirectory() / "lib";
    const char* moreClasses = std::getenv("CLASSPATH");  // These come first, so they can replace ours.
    return {
        "-Djava.class.path=" + (moreClasses ? std::string(moreClasses) + ":" : "") + libraries + "/selkor-host.jar",
        "-Djava.library.path=" + libraries,
        "-Dfile.encoding=UTF-8",
        "-Dsun.stdout.encoding=UTF-8",
        "-Dselkor.game=" + options.game.string(),
        "-Dselkor.apk=" + options.apk.string(),
        "-Dselkor.expansion=" + options.expansion.string(),
        "-Dselkor.size=" + std::to_string(options.width) + "x" + std::to_string(options.height),
        "-Xss8m",            // The render thread is this one, and the VM guards its stack at this size.
        "-Xrs",              // Ctrl-C is the window's to handle.
        "-XX:+UseSerialGC",  // The Java half is tiny: keep the VM small.
        "-XX:-UsePerfData",
        "-Xmx128m",
    };
}

JNIEnv* CreateVm(const Options& options) {
    // The options point into these strings, so the vector has to stay alive and unchanged until
    // the VM is created.
    std::vector<std::string> texts = VmOptions(options);
    std::vector<JavaVMOption> vmOptions;
    for (std::string& text : texts) vmOptions.push_back({text.data(), nullptr});
    // With JNI_FALSE the VM refuses to start on an option that it does not know, rather than
    // passing it over.
    JavaVMInitArgs arguments{JNI_VERSION_1_8, static_cast<jint>(vmOptions.size()), vmOptions.data(), JNI_FALSE};

    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm, &env, &arguments) != JNI_OK) throw std::runtime_error("cannot start the Java VM");
    return static_cast<JNIEnv*>(env);
}

double UptimeSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

JavaHalf::JavaHalf(const Options& options) : mEnv(CreateVm(options)) {
    // Both classes are local references, made outside Touch's frame and so still valid after it is
    // popped.
    mHost = FindClass("com/orvo/host/Host");
    mRenderer = FindClass("com/orvo/lib/GameRenderer");
}

void JavaHalf::SurfaceCreated(int width, int height) {
    CallRenderer("onSurfaceCreated", "(II)V", width, height);
}

void JavaHalf::Render() {
    CallRenderer("nativeRender", "()V");
}

void JavaHalf::Deliver(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::Down: return Touch("nativeTouchesBegin", event);
        case Kind::Move: return Touch("nativeTouchesMove", event);
        case Kind::Up: return Touch("nativeTouchesEnd", event);
        case Kind::Cancel: return Touch("nativeTouchesCancel", event);
        case Kind::Text: return InsertText(event.text);
        case Kind::Backspace: return CallRenderer("nativeDeleteBackward", "()V");
        case Kind::Pause: return CallRenderer("nativeOnPause", "(Z)V", JNI_TRUE);
        case Kind::Resume: return CallRenderer("nativeOnResume", "()V");
        case Kind::Key:
            // This method returns a boolean, so it cannot go through CallRenderer, which makes
            // void calls. The answer is dropped.
            mEnv->CallStaticBooleanMethod(mRenderer, RendererMethod("nativeKeyDown", "(I)Z"), event.code);
            return ThrowIfJavaDid("nativeKeyDown");
        // Nothing is sent to Java for these.
        case Kind::LoseContext:
        case Kind::Resize:
        case Kind::Quit: return;
    }
}

std::chrono::duration<double> JavaHalf::AnimationInterval() const {
    // Read anew at each call, so a change made by Java shows at the next one.
    const jfieldID field = mEnv->GetStaticFieldID(mHost, "animationInterval", "D");
    return std::chrono::duration<double>(mEnv->GetStaticDoubleField(mHost, field));
}

bool JavaHalf::Flag(const char* name) const {
    return mEnv->GetStaticBooleanField(mHost, mEnv->GetStaticFieldID(mHost, name, "Z"));
}

jclass JavaHalf::FindClass(const char* name) const {
    const jclass type = mEnv->FindClass(name);
    ThrowIfJavaDid(name);
    return type;
}

jmethodID JavaHalf::RendererMethod(const char* name, const char* signature) const {
    // A failed lookup leaves a Java exception pending, which is checked here before the null
    // method could be called.
    const jmethodID method = mEnv->GetStaticMethodID(mRenderer, name, signature);
    ThrowIfJavaDid(name);
    return method;
}

void JavaHalf::ThrowIfJavaDid(const char* doing) const {
    if (!mEnv->ExceptionCheck()) return;
    // Prints the exception and clears it, so that later JNI calls are allowed again.
    mEnv->ExceptionDescribe();
    throw std::runtime_error(std::string("Java exception in ") + doing);
}

template <class... Args>
void JavaHalf::CallRenderer(const char* method, const char* signature, Args... args) {
    // The arguments travel as C varargs, so nothing compares their types with the signature: the
    // two have to agree.
    mEnv->CallStaticVoidMethod(mRenderer, RendererMethod(method, signature), args...);
    ThrowIfJavaDid(method);
}

void JavaHalf::Touch(const char* method, const InputEvent& event) {
    constexpr jint kArrays = 4;
    // The calls come from native code, with no return to Java that would free local references.
    // Popping this frame frees the four arrays, each of which holds the one finger of the event.
    mEnv->PushLocalFrame(kArrays);
    const jintArray ids = mEnv->NewIntArray(1);
    const jfloatArray xs = mEnv->NewFloatArray(1);
    const jfloatArray ys = mEnv->NewFloatArray(1);
    const jdoubleArray times = mEnv->NewDoubleArray(1);
    const double now = UptimeSeconds();
    mEnv->SetIntArrayRegion(ids, 0, 1, &event.code);
    mEnv->SetFloatArrayRegion(xs, 0, 1, &event.x);
    mEnv->SetFloatArrayRegion(ys, 0, 1, &event.y);
    mEnv->SetDoubleArrayRegion(times, 0, 1, &now);
    CallRenderer(method, "([I[F[F[D)V", ids, xs, ys, times);
    mEnv->PopLocalFrame(nullptr);
}

void JavaHalf::InsertText(const std::string& text) {
    const std::u16string units = Platform::ToJavaText(text);
    // The length counts 16-bit units, not the bytes of text.
    const jstring string = mEnv->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
    CallRenderer("nativeInsertText", "(Ljava/lang/String;)V", string);
    // Freed by hand, for the same reason as the arrays in Touch.
    mEnv->DeleteLocalRef(string);
}

}  // namespace Host
