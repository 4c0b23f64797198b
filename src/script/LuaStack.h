#pragma once

#include <lua.hpp>
#include <string>
#include <string_view>
#include <type_traits>

namespace Zandrel {

/// Puts the stack back to a height when it dies.
class LuaStackGuard {
public:
    /// Keeps the present height, less the `consumed` values on top.
    explicit LuaStackGuard(lua_State* L, int consumed = 0) : mState(L), mHeight(lua_gettop(L) - consumed) {}
    ~LuaStackGuard() { lua_settop(mState, mHeight); }
    LuaStackGuard(const LuaStackGuard&) = delete;
    LuaStackGuard& operator=(const LuaStackGuard&) = delete;

    int Height() const { return mHeight; }

private:
    lua_State* mState;
    int mHeight;
};

/// Pushes a boolean, number, enumerator or text as itself and any other pointer as light user data.
/// A null text is nil.
template <class T>
void PushLuaValue(lua_State* L, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        lua_pushboolean(L, value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        lua_pushnumber(L, static_cast<lua_Number>(value));
    } else if constexpr (std::is_enum_v<T>) {
        lua_pushinteger(L, static_cast<lua_Integer>(value));
    } else if constexpr (std::is_convertible_v<const T&, const char*>) {
        lua_pushstring(L, value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        const std::string_view text = value;
        lua_pushlstring(L, text.data(), text.size());
    } else {
        lua_pushlightuserdata(L, const_cast<void*>(static_cast<const void*>(value)));
    }
}

/// The whole text of a string or number, zero bytes included; empty for any other value.
inline std::string_view ToLuaText(lua_State* L, int index) {
    size_t size = 0;
    const char* text = lua_tolstring(L, index, &size);
    return text ? std::string_view(text, size) : std::string_view("");
}

/// A script number as an integer: the fraction is dropped, what fits 64 bits wraps around (so -1 is the colour
/// 0xFFFFFFFF), what does not saturates, and NaN is 0.
template <class Integer>
Integer ToInteger(lua_Number number) {
    constexpr lua_Number kTwoTo63 = 9223372036854775808.0;
    if (number >= 2 * kTwoTo63) return static_cast<Integer>(~0ull >> std::is_signed_v<Integer>);
    if (number >= kTwoTo63) return static_cast<Integer>(static_cast<unsigned long long>(number));
    if (number >= -kTwoTo63) return static_cast<Integer>(static_cast<long long>(number));
    return number < 0 ? static_cast<Integer>(1ull << 63) : 0;
}

}  // namespace Zandrel
