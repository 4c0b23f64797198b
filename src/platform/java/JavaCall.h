#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

// Calls of the Java half's static methods, from any thread that is attached to the VM:
//
//     const int cores = Platform::CallStatic<int>("com/orvo/engine/DeviceInfo", "getCpuCount");
//
// The signature follows from the C++ types. Text is UTF-8 on this side. A call leaves no local reference and no
// pending exception behind, whatever happens.

namespace Platform {

/// The Java types that can cross, in the order of JavaArgument's and JavaResult's alternatives.
enum class JavaType { Void, Boolean, Int, Long, Float, Double, String, Bytes };

using JavaArgument =
    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string_view, std::span<const std::byte>>;
using JavaResult = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;

enum class JavaStatus { Done, NoEnvironment, NoClass, NoMethod, Threw };

struct JavaAnswer {
    JavaStatus status = JavaStatus::Done;
    JavaResult value;  ///< Empty unless the call is Done and answers something. A null string is "".

    bool MethodWasFound() const { return status == JavaStatus::Done || status == JavaStatus::Threw; }
};

/// "(ILjava/lang/String;)Z" for an int and a text that answer a boolean.
std::string JavaSignature(std::span<const JavaArgument> arguments, JavaType result);

/// Looks the method up by the signature that the arguments and the result give, and calls it. Failures are logged.
JavaAnswer InvokeStatic(const char* className, const char* method, std::span<const JavaArgument> arguments,
                        JavaType result);

/// Whether the method exists; logs when it does not.
bool HasStaticMethod(const char* className, const char* method, const char* signature);

namespace JavaDetail {

template <class T>
JavaArgument ToArgument(const T& value) {
    if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        return std::string_view(value ? value : "");
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string_view(value);
    } else if constexpr (std::is_same_v<T, long long>) {
        return static_cast<int64_t>(value);
    } else {
        return value;
    }
}

template <class Result>
constexpr JavaType TypeOf() {
    if constexpr (std::is_void_v<Result>) {
        return JavaType::Void;
    } else if constexpr (std::is_same_v<Result, std::string>) {
        return JavaType::String;
    } else {
        return static_cast<JavaType>(JavaArgument(Result{}).index());
    }
}

}  // namespace JavaDetail

/// Whether there is a method for such a call; logs when there is not.
template <class Result = void, class... Args>
bool CanCallStatic(const char* className, const char* method, const Args&... args) {
    const JavaArgument arguments[] = {JavaDetail::ToArgument(args)..., std::monostate{}};
    const std::string signature = JavaSignature({arguments, sizeof...(Args)}, JavaDetail::TypeOf<Result>());
    return HasStaticMethod(className, method, signature.c_str());
}

/// Calls a static method and tells how it went.
template <class Result = void, class... Args>
JavaAnswer TryCallStatic(const char* className, const char* method, const Args&... args) {
    const JavaArgument arguments[] = {JavaDetail::ToArgument(args)..., std::monostate{}};
    return InvokeStatic(className, method, {arguments, sizeof...(Args)}, JavaDetail::TypeOf<Result>());
}

/// Calls a static method. Answers false, 0 or "" when there is no VM, the method is missing or it throws.
template <class Result = void, class... Args>
Result CallStatic(const char* className, const char* method, const Args&... args) {
    [[maybe_unused]] JavaAnswer answer = TryCallStatic<Result>(className, method, args...);
    if constexpr (!std::is_void_v<Result>) {
        Result* value = std::get_if<Result>(&answer.value);
        return value ? std::move(*value) : Result{};
    }
}

}  // namespace Platform
