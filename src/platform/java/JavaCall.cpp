#include "platform/java/JavaCall.h"

#include <vector>

#include "platform/java/JniHelper.h"

namespace Platform {
namespace {

using Zandrel::JniHelper;

constexpr const char* kTypeSignatures[] = {"V", "Z", "I", "J", "F", "D", "Ljava/lang/String;", "[B"};

/// Frees every local reference made during its life.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, size_t capacity) : mEnv(env), mOpen(env->PushLocalFrame(jint(capacity)) == JNI_OK) {}
    ~LocalFrame() {
        if (mOpen) mEnv->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* mEnv;
    bool mOpen;
};

struct ToJvalue {
    JNIEnv* env;

    jvalue operator()(std::monostate) const { return {}; }
    jvalue operator()(bool value) const { return {.z = value}; }
    jvalue operator()(int32_t value) const { return {.i = value}; }
    jvalue operator()(int64_t value) const { return {.j = value}; }
    jvalue operator()(float value) const { return {.f = value}; }
    jvalue operator()(double value) const { return {.d = value}; }
    jvalue operator()(std::string_view text) const { return {.l = JniHelper::newString(env, text)}; }
    jvalue operator()(std::span<const std::byte> bytes) const {
        const auto size = static_cast<jsize>(bytes.size());
        const jbyteArray array = env->NewByteArray(size);
        if (array && size > 0) env->SetByteArrayRegion(array, 0, size, reinterpret_cast<const jbyte*>(bytes.data()));
        return {.l = array};
    }
};

/// Describes and clears a pending exception, and answers whether there was one.
bool TakeException(JNIEnv* env, const char* className, const char* method) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    JniHelper::log(std::string("Java exception in ") + className + "." + method);
    return true;
}

JavaResult Call(JNIEnv* env, jclass type, jmethodID method, const jvalue* arguments, JavaType result) {
    switch (result) {
        case JavaType::Boolean: return env->CallStaticBooleanMethodA(type, method, arguments) != JNI_FALSE;
        case JavaType::Int: return int32_t{env->CallStaticIntMethodA(type, method, arguments)};
        case JavaType::Long: return int64_t{env->CallStaticLongMethodA(type, method, arguments)};
        case JavaType::Float: return env->CallStaticFloatMethodA(type, method, arguments);
        case JavaType::Double: return env->CallStaticDoubleMethodA(type, method, arguments);
        case JavaType::String: {
            const auto text = static_cast<jstring>(env->CallStaticObjectMethodA(type, method, arguments));
            return env->ExceptionCheck() ? std::string() : JniHelper::jstring2string(text);
        }
        case JavaType::Bytes: env->CallStaticObjectMethodA(type, method, arguments); break;
        case JavaType::Void: env->CallStaticVoidMethodA(type, method, arguments); break;
    }
    return {};
}

}  // namespace

std::string JavaSignature(std::span<const JavaArgument> arguments, JavaType result) {
    std::string signature = "(";
    for (const JavaArgument& argument : arguments) signature += kTypeSignatures[argument.index()];
    return signature + ")" + kTypeSignatures[static_cast<size_t>(result)];
}

JavaAnswer InvokeStatic(const char* className, const char* method, std::span<const JavaArgument> arguments,
                        JavaType result) {
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return {JavaStatus::NoEnvironment, {}};

    constexpr size_t kClassAndResult = 2;
    const LocalFrame frame(env, arguments.size() + kClassAndResult);
    if (TakeException(env, className, method)) return {JavaStatus::Threw, {}};

    const jclass type = JniHelper::getClassID(className, env);
    if (!type) return {JavaStatus::NoClass, {}};
    const jmethodID id = JniHelper::getStaticMethodID(env, type, method, JavaSignature(arguments, result).c_str());
    if (!id) return {JavaStatus::NoMethod, {}};

    std::vector<jvalue> values;
    values.reserve(arguments.size());
    for (const JavaArgument& argument : arguments) {
        values.push_back(std::visit(ToJvalue{env}, argument));
        if (TakeException(env, className, method)) return {JavaStatus::Threw, {}};
    }

    JavaResult value = Call(env, type, id, values.data(), result);
    if (TakeException(env, className, method)) return {JavaStatus::Threw, {}};
    return {JavaStatus::Done, std::move(value)};
}

bool HasStaticMethod(const char* className, const char* method, const char* signature) {
    Zandrel::JniMethodInfo_ info;
    if (!JniHelper::getStaticMethodInfo(info, className, method, signature)) return false;
    info.env->DeleteLocalRef(info.classID);
    return true;
}

}  // namespace Platform
