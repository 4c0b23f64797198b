#pragma once

#include <compare>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

namespace Gui {

using utf8 = unsigned char;
using utf16 = char16_t;

/// The GUI's text: 16-bit code units, one per character of the Basic Multilingual Plane. Up to 31 units live
/// inside the object; beyond that growth is exact. Used by one thread at a time, even through const (c_str).
///
/// Overloads differ in how they read bytes, and callers rely on it:
///  - UTF-8: construction from `const char*`, a `const char*` left of `+`, fromUtf8, every `const utf8*` overload;
///  - one unit per byte: every other `const char*` overload (`=`, `+=`, right of `+`, comparing, searching) and
///    every `std::string` overload.
///
/// An index beyond the text throws std::out_of_range, a count of npos where one is needed std::length_error; the
/// text is then unchanged. Counts that reach past the end mean "to the end". A null C string is an empty one.
class String {
public:
    using value_type = utf16;
    using size_type = uint32_t;
    static constexpr size_type npos = 0xFFFFFFFF;

    /// The key order of the GUI's tables: shorter texts first, then by the bytes of the units.
    struct FastLessCompare {
        bool operator()(const String& a, const String& b) const {
            if (a.mLength != b.mLength) return a.mLength < b.mLength;
            return std::memcmp(a.mUnits, b.mUnits, a.mLength * sizeof(utf16)) < 0;
        }
    };

    String() noexcept { mQuick[0] = 0; }
    String(const String& text);
    String(String&& text) noexcept;
    String(const String& text, size_type pos, size_type len = npos);
    String(const char* utf8Text);
    String(const utf8* text);
    String(const wchar_t* text);
    String(const std::wstring& text);
    String(size_type count, utf16 unit);
    explicit String(std::u16string_view units);
    /// One unit per byte. For UTF-8 held in a std::string use fromUtf8.
    explicit String(const std::string& bytes);
    ~String();

    /// Characters beyond the Basic Multilingual Plane, and a sequence cut short by the end, are dropped.
    static String fromUtf8(std::string_view text);

    /// The UTF-8 form, valid until the next call, change or destruction.
    const char* c_str() const { return reinterpret_cast<const char*>(build_utf8_buff()); }
    const utf8* build_utf8_buff() const;
    /// The UTF-8 form as a copy. Unlike c_str it only reads the string.
    std::string toUtf8() const;
    std::u16string_view view() const { return {mUnits, mLength}; }

    size_type size() const { return mLength; }
    size_type length() const { return mLength; }
    bool empty() const { return mLength == 0; }
    size_type capacity() const { return mReserve - 1; }
    static constexpr size_type max_size() { return 0x7FFFFFFE; }
    /// Display width up to the first zero unit: 1 for each ASCII unit, 2 for any other.
    size_type GetCharLength() const;

    utf16& operator[](size_type index) { return mUnits[index]; }
    utf16 operator[](size_type index) const { return mUnits[index]; }
    utf16& at(size_type index);
    utf16 at(size_type index) const;
    /// The units, followed by a zero.
    utf16* ptr() { return mUnits; }
    const utf16* ptr() const { return mUnits; }
    utf16* begin() { return mUnits; }
    utf16* end() { return mUnits + mLength; }
    const utf16* begin() const { return mUnits; }
    const utf16* end() const { return mUnits + mLength; }

    /// Makes room for `count` units; true when that took a new buffer.
    bool grow(size_type count);
    /// Gives unused heap capacity back.
    void trim();
    /// grow, or trim for 0.
    void reserve(size_type count = 0);
    /// `count` must not exceed capacity().
    void setlen(size_type count) {
        mLength = count;
        mUnits[count] = 0;
    }
    void resize(size_type count, utf16 unit = 0);
    void clear();
    void swap(String& other) noexcept;

    String& operator=(const String& text);
    String& operator=(String&& text) noexcept;
    String& operator=(const char* bytes);
    String& operator=(const std::string& bytes) { return assign(bytes); }
    String& assign(const String& text, size_type pos = 0, size_type len = npos);
    String& assign(const std::string& bytes, size_type pos = 0, size_type len = npos);
    String& assign(const char* bytes) { return *this = bytes; }
    String& assign(const utf8* text);
    String& assign(const utf8* text, size_type byteCount);
    String& assign(const wchar_t* text, size_type count);
    String& assign(size_type count, utf16 unit);

    String& operator+=(const String& text) { return append(text); }
    String& operator+=(const std::string& bytes) { return append(bytes); }
    String& operator+=(const char* bytes) { return append(bytes); }
    String& operator+=(const utf8* text);
    String& operator+=(utf16 unit) { return append(1, unit); }
    String& append(const String& text, size_type pos = 0, size_type len = npos);
    String& append(const std::string& bytes, size_type pos = 0, size_type len = npos);
    String& append(const char* bytes);
    String& append(const char* bytes, size_type count);
    String& append(const utf8* text, size_type byteCount);
    String& append(size_type count, utf16 unit);
    void push_back(utf16 unit) { append(1, unit); }

    String& insert(size_type pos, const String& text, size_type textPos = 0, size_type textLen = npos);
    String& insert(size_type pos, size_type count, utf16 unit);
    String& replace(size_type pos, size_type len, const String& text, size_type textPos = 0, size_type textLen = npos);
    String& erase(size_type pos = 0, size_type len = npos);
    String substr(size_type pos = 0, size_type len = npos) const;

    /// -1, 0 or 1, by unit value.
    int compare(const String& text) const;
    int compare(const std::string& bytes) const;
    int compare(const char* bytes) const;
    int compare(const utf8* text) const;
    int compare(size_type pos, size_type len, const String& text, size_type textPos = 0,
                size_type textLen = npos) const;
    int compare(size_type pos, size_type len, const char* bytes, size_type count) const;
    /// `unitCount` counts decoded units, not bytes.
    int compare(size_type pos, size_type len, const utf8* text, size_type unitCount) const;

    /// Searches answer an index or npos. A forward search from the end or beyond finds nothing.
    size_type find(utf16 unit, size_type pos = 0) const;
    size_type find(const String& text, size_type pos = 0) const;
    size_type find(const char* bytes, size_type pos = 0) const;
    size_type find(const char* bytes, size_type pos, size_type count) const;
    size_type rfind(utf16 unit, size_type pos = npos) const;
    size_type rfind(const String& text, size_type pos = npos) const;
    size_type rfind(const char* bytes, size_type pos = npos) const;
    size_type rfind(const char* bytes, size_type pos, size_type count) const;
    size_type find_first_of(const String& set, size_type pos = 0) const;
    size_type find_first_of(const char* set, size_type pos = 0) const;
    size_type find_first_of(const char* set, size_type pos, size_type count) const;
    size_type find_first_not_of(const String& set, size_type pos = 0) const;
    size_type find_last_of(const String& set, size_type pos = npos) const;
    size_type find_last_of(const char* set, size_type pos = npos) const;
    size_type find_last_of(const char* set, size_type pos, size_type count) const;
    size_type find_last_not_of(const String& set, size_type pos = npos) const;

    bool operator==(const String& text) const {
        return mLength == text.mLength && std::memcmp(mUnits, text.mUnits, mLength * sizeof(utf16)) == 0;
    }
    bool operator==(const std::string& bytes) const { return compare(bytes) == 0; }
    bool operator==(const char* bytes) const { return compare(bytes) == 0; }
    bool operator==(const utf8* text) const { return compare(text) == 0; }
    std::strong_ordering operator<=>(const String& text) const { return compare(text) <=> 0; }
    std::strong_ordering operator<=>(const std::string& bytes) const { return compare(bytes) <=> 0; }
    std::strong_ordering operator<=>(const char* bytes) const { return compare(bytes) <=> 0; }
    std::strong_ordering operator<=>(const utf8* text) const { return compare(text) <=> 0; }

private:
    static constexpr size_type kQuickUnits = 32;

    bool onHeap() const { return mReserve > kQuickUnits; }
    void moveUnitsTo(utf16* buffer, size_type reserve);
    void takeUnitsOf(String& text) noexcept;
    /// Turns the range, which lies inside the text, into a gap of `count` units for the caller to fill.
    utf16* makeGap(size_type pos, size_type len, size_t count);
    String& spliceUnits(size_type pos, size_type len, std::u16string_view units);
    String& spliceBytes(size_type pos, size_type len, std::string_view bytes);
    String& spliceUtf8(size_type pos, size_type len, std::string_view text);
    String& spliceWide(std::wstring_view text);
    String& spliceCopies(size_type pos, size_type len, size_type count, utf16 unit);

    utf16* mUnits = mQuick;
    mutable utf8* mUtf8 = nullptr;
    size_type mLength = 0;
    size_type mReserve = kQuickUnits;  ///< units that fit, terminator included
    mutable size_t mUtf8Size = 0;
    utf16 mQuick[kQuickUnits];
};

String operator+(String left, const String& right);
String operator+(String left, const std::string& bytes);
String operator+(String left, const char* bytes);
String operator+(String left, const utf8* text);
String operator+(String left, utf16 unit);
String operator+(const std::string& bytes, const String& right);
String operator+(const char* utf8Text, const String& right);
String operator+(const utf8* text, const String& right);
String operator+(utf16 unit, const String& right);

/// Writes the UTF-8 form.
std::ostream& operator<<(std::ostream& out, const String& text);

inline void swap(String& a, String& b) noexcept {
    a.swap(b);
}

}  // namespace Gui

/// Hashes the units up to the first zero.
template <>
struct std::hash<Gui::String> {
    size_t operator()(const Gui::String& text) const noexcept {
        uint32_t value = 0;
        for (const Gui::utf16* unit = text.ptr(); *unit != 0; ++unit) value = value * 131 + *unit;
        return value & 0x7FFFFFFF;
    }
};
