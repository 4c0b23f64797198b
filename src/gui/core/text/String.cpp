/*
 * Implements a string of 16-bit units that keeps short texts inside the object and longer ones on
 * the heap. A change is mostly the replacement of a range: the public methods check positions with
 * slice or sliceLength, a splice function converts the source, and makeGap makes room, sets the
 * length and returns where to write. Depending on the overload, char input is either widened byte
 * by byte or decoded as UTF-8. mReserve includes the terminating zero, so the length has to stay
 * below it.
 */
#include "gui/core/text/String.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <utility>

namespace Gui {
namespace {

using size_type = String::size_type;
using Units = std::u16string_view;

constexpr const char* kBadIndex = "Index is out of range for Gui::String";

// A null pointer counts as an empty text.
std::string_view cString(const void* text) {
    return text ? static_cast<const char*>(text) : "";
}

/// The checked range [pos, pos + len) of a text, cut at its end.
template <class View>
View slice(View text, size_type pos, size_type len, const char* message = kBadIndex) {
    // The position right at the end is valid and gives an empty range: of 5 units, pos 5 yields
    // nothing and pos 6 throws.
    if (pos > text.size()) throw std::out_of_range(message);
    return text.substr(pos, len);
}

// Turns the requested length into the one that exists, because makeGap relies on a range inside
// the text.
size_type sliceLength(Units text, size_type pos, size_type len, const char* message = kBadIndex) {
    return static_cast<size_type>(slice(text, pos, len, message).size());
}

std::string_view charArray(const char* bytes, size_type count) {
    // With a bare pointer there is no end to cut at, so npos cannot mean "the rest" here.
    if (count == String::npos) throw std::length_error("Length for char array can not be 'npos'");
    return {bytes, count};
}

void requireUtf8Count(size_type count) {
    if (count == String::npos) throw std::length_error("Length for utf8 encoded string can not be 'npos'");
}

std::string_view utf8Array(const utf8* text, size_type count) {
    requireUtf8Count(count);
    return {reinterpret_cast<const char*>(text), count};
}

// Takes 64 bits so that a sum of lengths arrives here before it is narrowed to size_type.
void requireFits(uint64_t length) {
    if (length > String::max_size()) throw std::length_error("Resulting Gui::String would be too big");
}

utf16 widen(char byte) {
    // The step through utf8 prevents sign extension: byte 0xE9 becomes 0x00E9, where a signed char
    // would give 0xFFE9.
    return static_cast<utf8>(byte);
}

String widened(std::string_view bytes) {
    String text;
    text.append(bytes.data(), static_cast<size_type>(bytes.size()));
    return text;
}

/// Hands each unit of a UTF-8 text to `emit`. Only lead bytes decide; continuation bytes are not validated.
template <class Emit>
void decodeUtf8(std::string_view text, Emit emit) {
    const auto tail = [&](size_t index) { return text[index] & 0x3F; };
    for (size_t at = 0; at < text.size();) {
        const utf16 lead = widen(text[at]);
        // The lead byte alone gives the length of the sequence. For E2 82 AC it is 3, and the bits
        // 2, 02 and 2C join to 0x20AC.
        const size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // A sequence cut off by the end of the text is dropped.
        if (size > text.size() - at) return;
        if (size == 1) emit(lead);
        if (size == 2) emit(static_cast<utf16>((lead & 0x1F) << 6 | tail(at + 1)));
        if (size == 3) emit(static_cast<utf16>((lead & 0x0F) << 12 | tail(at + 1) << 6 | tail(at + 2)));
        // A four-byte sequence is stepped over without a unit, as its code point does not fit into
        // 16 bits.
        at += size;
    }
}

// Has to agree with encodeUtf8, which writes into buffers of this size without checking.
size_t utf8Size(Units units) {
    size_t size = 0;
    for (const utf16 unit : units) size += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
    return size;
}

// Writes no terminating zero. 0x20AC becomes E2 82 AC: the top 4 bits, then twice 6 bits.
void encodeUtf8(Units units, utf8* out) {
    const auto put = [&](int byte) { *out++ = static_cast<utf8>(byte); };
    for (const utf16 unit : units) {
        if (unit < 0x80) {
            put(unit);
            continue;
        }
        if (unit < 0x800) {
            put(0xC0 | unit >> 6);
        } else {
            put(0xE0 | unit >> 12);
            put(0x80 | (unit >> 6 & 0x3F));
        }
        put(0x80 | (unit & 0x3F));
    }
}

template <class Number>
int order(Number a, Number b) {
    // Compares instead of subtracting, since a difference of unsigned sizes would wrap around.
    return a < b ? -1 : a > b ? 1 : 0;
}

int compareUnits(Units a, Units b) {
    return order(a.compare(b), 0);
}

// Compares each byte as one unit, without building a String. When the shared part is equal the
// shorter text comes first: "ab" against "abc" gives -1.
int compareBytes(Units units, std::string_view bytes) {
    const size_t shared = std::min(units.size(), bytes.size());
    for (size_t i = 0; i < shared; ++i) {
        if (units[i] != widen(bytes[i])) return order(units[i], widen(bytes[i]));
    }
    return order(units.size(), bytes.size());
}

/// The standard npos narrows to ours.
size_type found(size_t index) {
    return static_cast<size_type>(index);
}

}  // namespace

String::String(const String& text) : String(text.view()) {}

String::String(String&& text) noexcept {
    takeUnitsOf(text);
}

// Delegating to String() gives the splice functions a valid empty string to work on, and makes the
// destructor run if the body throws.
String::String(const String& text, size_type pos, size_type len) : String() {
    assign(text, pos, len);
}

// Decodes UTF-8, unlike the std::string constructor and the assignment from const char*: the bytes
// C3 A9 become one unit here and two there.
String::String(const char* utf8Text) : String() {
    spliceUtf8(0, 0, cString(utf8Text));
}

String::String(const utf8* text) : String(reinterpret_cast<const char*>(text)) {}

String::String(const wchar_t* text) : String() {
    if (text) spliceWide(text);
}

String::String(const std::wstring& text) : String() {
    spliceWide(text);
}

String::String(size_type count, utf16 unit) : String() {
    assign(count, unit);
}

String::String(Units units) : String() {
    std::copy(units.begin(), units.end(), makeGap(0, 0, units.size()));
}

String::String(const std::string& bytes) : String() {
    spliceBytes(0, 0, bytes);
}

String::~String() {
    // mUnits may point at the buffer inside the object, which must not be freed.
    if (onHeap()) delete[] mUnits;
    delete[] mUtf8;
}

String String::fromUtf8(std::string_view text) {
    String result;
    result.spliceUtf8(0, 0, text);
    return result;
}

// Encodes anew on each call into a buffer that the string owns. A later call overwrites or
// replaces it, so the caller must not keep the pointer across calls.
const utf8* String::build_utf8_buff() const {
    const size_t size = utf8Size(view());
    // Equal sizes are not enough, because the terminating zero needs one more byte.
    if (mUtf8Size <= size) {
        // The new buffer is allocated before the old one is deleted, so a failing allocation
        // leaves the members as they were.
        delete[] std::exchange(mUtf8, new utf8[size + 1]);
        mUtf8Size = size + 1;
    }
    encodeUtf8(view(), mUtf8);
    mUtf8[size] = 0;
    return mUtf8;
}

std::string String::toUtf8() const {
    std::string text(utf8Size(view()), '\0');
    encodeUtf8(view(), reinterpret_cast<utf8*>(text.data()));
    return text;
}

// Counts display columns of a sort: 1 for an ASCII unit and 2 for any other, so "a" followed by
// 0x4E2D gives 3. Stops at the first zero unit, even inside the text.
size_type String::GetCharLength() const {
    size_type width = 0;
    for (const utf16* unit = mUnits; *unit != 0; ++unit) width += *unit < 0x80 ? 1 : 2;
    return width;
}

utf16& String::at(size_type index) {
    if (index >= mLength) throw std::out_of_range(kBadIndex);
    return mUnits[index];
}

utf16 String::at(size_type index) const {
    return const_cast<String*>(this)->at(index);
}

// Storage

void String::moveUnitsTo(utf16* buffer, size_type reserve) {
    // The extra unit is the terminating zero. The string takes over the buffer, which has to hold
    // mLength + 1 units.
    std::copy_n(mUnits, mLength + 1, buffer);
    if (onHeap()) delete[] mUnits;
    mUnits = buffer;
    mReserve = reserve;
}

/// This string must own no heap buffer.
void String::takeUnitsOf(String& text) noexcept {
    mLength = text.mLength;
    mReserve = text.mReserve;
    // A heap buffer changes hands, but a text inside the other object has to be copied, as a
    // pointer to it would dangle once that object is gone.
    mUnits = text.onHeap() ? text.mUnits : mQuick;
    if (!text.onHeap()) std::memcpy(mQuick, text.mQuick, sizeof mQuick);
    // Puts the source back on its own inner buffer, so that its destructor does not free what was
    // taken.
    text.mUnits = text.mQuick;
    text.mReserve = kQuickUnits;
    text.setlen(0);
}

// Answers whether the units moved, which makes pointers into them invalid. Allocates exactly what
// is asked: grow(99) gives 100 units with the zero, and a length of 100 allocates again.
bool String::grow(size_type count) {
    requireFits(count);
    if (count < mReserve) return false;
    moveUnitsTo(new utf16[count + 1], count + 1);
    return true;
}

void String::trim() {
    const size_type needed = mLength + 1;
    if (!onHeap() || needed >= mReserve) return;
    // Moves back into the object when text and zero fit there. The reserve is not set below
    // kQuickUnits, the size of the inner buffer.
    moveUnitsTo(needed <= kQuickUnits ? mQuick : new utf16[needed], std::max(needed, kQuickUnits));
}

void String::reserve(size_type count) {
    // Zero asks for the smallest buffer; other counts can only enlarge it.
    if (count == 0) return trim();
    grow(count);
}

void String::resize(size_type count, utf16 unit) {
    // Cutting keeps the buffer; trim or clear gives it back.
    if (count <= mLength) return setlen(count);
    append(count - mLength, unit);
}

void String::clear() {
    // The length goes first, so that trim finds an empty text and drops any heap buffer.
    setlen(0);
    trim();
}

void String::swap(String& other) noexcept {
    // Three moves, so no units are allocated. Each string keeps its own UTF-8 buffer.
    other = std::exchange(*this, std::move(other));
}

// Every change is the replacement of a range

utf16* String::makeGap(size_type pos, size_type len, size_t count) {
    // The caller guarantees pos + len <= mLength and fills the count units returned. With length
    // 10, pos 2, len 3 and count 5 the new length is 12, and the last 5 units move from index 5 to
    // 7.
    const uint64_t length = uint64_t{mLength} - len + count;
    requireFits(length);
    // Growing may replace mUnits, so it comes before any pointer into it is formed.
    if (length >= mReserve) grow(static_cast<size_type>(length));
    if (const size_t rest = mLength - pos - len) {
        std::memmove(mUnits + pos + count, mUnits + pos + len, rest * sizeof(utf16));
    }
    // Follows the move, which still needs the old length.
    setlen(static_cast<size_type>(length));
    return mUnits + pos;
}

String& String::spliceUnits(size_type pos, size_type len, Units units) {
    // std::less_equal orders unrelated pointers too, for which the plain operator gives no defined
    // order.
    const std::less_equal<const utf16*> notAfter;
    if (notAfter(begin(), units.data()) && notAfter(units.data(), end())) {
        return spliceUnits(pos, len, String(units).view());  // making the gap would move or free the source
    }
    std::copy(units.begin(), units.end(), makeGap(pos, len, units.size()));
    return *this;
}

String& String::spliceBytes(size_type pos, size_type len, std::string_view bytes) {
    std::transform(bytes.begin(), bytes.end(), makeGap(pos, len, bytes.size()), widen);
    return *this;
}

String& String::spliceUtf8(size_type pos, size_type len, std::string_view text) {
    // Pure ASCII is the same widened or decoded, which saves the counting pass.
    if (std::all_of(text.begin(), text.end(), [](char byte) { return widen(byte) < 0x80; })) {
        return spliceBytes(pos, len, text);
    }
    // makeGap needs the final size, so the text is decoded twice: once to count the units and once
    // to write them.
    size_t count = 0;
    decodeUtf8(text, [&](utf16) { ++count; });
    utf16* out = makeGap(pos, len, count);
    decodeUtf8(text, [&](utf16 unit) { *out++ = unit; });
    return *this;
}

// Replaces the whole text, whatever it was; each character is narrowed to one unit.
String& String::spliceWide(std::wstring_view text) {
    std::transform(text.begin(), text.end(), makeGap(0, mLength, text.size()),
                   [](wchar_t character) { return static_cast<utf16>(character); });
    return *this;
}

String& String::spliceCopies(size_type pos, size_type len, size_type count, utf16 unit) {
    if (count == npos) throw std::length_error("Code point count can not be 'npos'");
    std::fill_n(makeGap(pos, len, count), count, unit);
    return *this;
}

String& String::operator=(const String& text) {
    // Assigning a string to itself ends in the overlap branch of spliceUnits, which works on a
    // copy.
    return spliceUnits(0, mLength, text.view());
}

String& String::operator=(String&& text) noexcept {
    // Without this test a self-move would free the buffer and then take it over.
    if (this == &text) return *this;
    if (onHeap()) delete[] mUnits;
    takeUnitsOf(text);
    return *this;
}

// Widens the bytes; the assign overloads for utf8 decode instead.
String& String::operator=(const char* bytes) {
    return spliceBytes(0, mLength, cString(bytes));
}

String& String::assign(const String& text, size_type pos, size_type len) {
    // The source may be this very string, since spliceUnits copies overlapping units first.
    return spliceUnits(0, mLength, slice(text.view(), pos, len, "Index was out of range for Gui::String object"));
}

String& String::assign(const std::string& bytes, size_type pos, size_type len) {
    return spliceBytes(
        0, mLength, slice<std::string_view>(bytes, pos, len, "Index was out of range for Fennibar::MCString object"));
}

String& String::assign(const utf8* text) {
    return spliceUtf8(0, mLength, cString(text));
}

String& String::assign(const utf8* text, size_type byteCount) {
    return spliceUtf8(0, mLength, utf8Array(text, byteCount));
}

String& String::assign(const wchar_t* text, size_type count) {
    requireFits(count);
    return spliceWide({text, count});
}

String& String::assign(size_type count, utf16 unit) {
    return spliceCopies(0, mLength, count, unit);
}

String& String::operator+=(const utf8* text) {
    return spliceUtf8(mLength, 0, cString(text));
}

String& String::append(const String& text, size_type pos, size_type len) {
    return spliceUnits(mLength, 0, slice(text.view(), pos, len));
}

String& String::append(const std::string& bytes, size_type pos, size_type len) {
    return spliceBytes(mLength, 0,
                       slice<std::string_view>(bytes, pos, len, "Index is out of range for Fennibar::MCString"));
}

String& String::append(const char* bytes) {
    return spliceBytes(mLength, 0, cString(bytes));
}

String& String::append(const char* bytes, size_type count) {
    return spliceBytes(mLength, 0, charArray(bytes, count));
}

String& String::append(const utf8* text, size_type byteCount) {
    return spliceUtf8(mLength, 0, utf8Array(text, byteCount));
}

String& String::append(size_type count, utf16 unit) {
    return spliceCopies(mLength, 0, count, unit);
}

String& String::insert(size_type pos, const String& text, size_type textPos, size_type textLen) {
    return replace(pos, 0, text, textPos, textLen);
}

String& String::insert(size_type pos, size_type count, utf16 unit) {
    // Checked here, as neither spliceCopies nor makeGap checks the position.
    if (pos > mLength) throw std::out_of_range(kBadIndex);
    return spliceCopies(pos, 0, count, unit);
}

String& String::replace(size_type pos, size_type len, const String& text, size_type textPos, size_type textLen) {
    // Both ranges are checked before anything changes, so a bad position leaves the text as it
    // was.
    return spliceUnits(pos, sliceLength(view(), pos, len), slice(text.view(), textPos, textLen));
}

String& String::erase(size_type pos, size_type len) {
    // A gap of no units just closes up the range; the buffer keeps its size.
    makeGap(pos, sliceLength(view(), pos, len, "Index is out of range foe Gui::String"), 0);
    return *this;
}

String String::substr(size_type pos, size_type len) const {
    return String(slice(view(), pos, len, "Index is out of range for this Gui::String"));
}

// Comparing and searching

int String::compare(const String& text) const {
    return compareUnits(view(), text.view());
}

int String::compare(const std::string& bytes) const {
    return compareBytes(view(), bytes);
}

int String::compare(const char* bytes) const {
    return compareBytes(view(), cString(bytes));
}

// Decodes the text first, whereas the char overloads compare byte by unit.
int String::compare(const utf8* text) const {
    return compare(String(text));
}

int String::compare(size_type pos, size_type len, const String& text, size_type textPos, size_type textLen) const {
    return compareUnits(slice(view(), pos, len), slice(text.view(), textPos, textLen));
}

int String::compare(size_type pos, size_type len, const char* bytes, size_type count) const {
    const Units range = slice(view(), pos, len);
    return compareBytes(range, charArray(bytes, count));
}

int String::compare(size_type pos, size_type len, const utf8* text, size_type unitCount) const {
    const Units range = slice(view(), pos, len);
    requireUtf8Count(unitCount);
    // The count limits decoded units, not bytes: for C3 A9 62 and a count of 1, only 0x00E9 is
    // compared. The text itself has to end with a zero.
    return compareUnits(range, String(text).view().substr(0, unitCount));
}

size_type String::find(utf16 unit, size_type pos) const {
    return found(view().find(unit, pos));
}

size_type String::find(const String& text, size_type pos) const {
    // At or past the end nothing is found, not even an empty text: on "abc", searching for "" from
    // 3 gives npos, where the standard find gives 3.
    return pos < mLength ? found(view().find(text.view(), pos)) : npos;
}

size_type String::find(const char* bytes, size_type pos) const {
    // The bytes are widened, so a multi-byte UTF-8 character is searched for as several units.
    return find(widened(cString(bytes)), pos);
}

size_type String::find(const char* bytes, size_type pos, size_type count) const {
    return find(widened(charArray(bytes, count)), pos);
}

size_type String::rfind(utf16 unit, size_type pos) const {
    // pos is the last index considered. Our npos is narrower than the standard one but still lies
    // past the text, so the search starts at its end.
    return found(view().rfind(unit, pos));
}

size_type String::rfind(const String& text, size_type pos) const {
    return found(view().rfind(text.view(), pos));
}

size_type String::rfind(const char* bytes, size_type pos) const {
    return rfind(widened(cString(bytes)), pos);
}

size_type String::rfind(const char* bytes, size_type pos, size_type count) const {
    return rfind(widened(charArray(bytes, count)), pos);
}

size_type String::find_first_of(const String& set, size_type pos) const {
    // Finds the first unit that occurs anywhere in the set; their order in it does not matter, and
    // an empty set finds nothing.
    return found(view().find_first_of(set.view(), pos));
}

size_type String::find_first_of(const char* set, size_type pos) const {
    return find_first_of(widened(cString(set)), pos);
}

size_type String::find_first_of(const char* set, size_type pos, size_type count) const {
    return find_first_of(widened(charArray(set, count)), pos);
}

size_type String::find_first_not_of(const String& set, size_type pos) const {
    // With an empty set each unit qualifies, so the answer is pos itself while it lies inside the
    // text.
    return found(view().find_first_not_of(set.view(), pos));
}

size_type String::find_last_of(const String& set, size_type pos) const {
    return found(view().find_last_of(set.view(), pos));
}

size_type String::find_last_of(const char* set, size_type pos) const {
    return find_last_of(widened(cString(set)), pos);
}

size_type String::find_last_of(const char* set, size_type pos, size_type count) const {
    return find_last_of(widened(charArray(set, count)), pos);
}

size_type String::find_last_not_of(const String& set, size_type pos) const {
    return found(view().find_last_not_of(set.view(), pos));
}

// Joining

String operator+(String left, const String& right) {
    // left is already a copy or a moved temporary, so it is extended in place. += answers a
    // reference, and without std::move the result would be copied once more.
    return std::move(left += right);
}

String operator+(String left, const std::string& bytes) {
    return std::move(left += bytes);
}

String operator+(String left, const char* bytes) {
    return std::move(left += bytes);
}

String operator+(String left, const utf8* text) {
    return std::move(left += text);
}

String operator+(String left, utf16 unit) {
    return std::move(left += unit);
}

String operator+(const std::string& bytes, const String& right) {
    // Widens the bytes on the left, while the overload for const char* below decodes them as
    // UTF-8.
    return String(bytes) + right;
}

String operator+(const char* utf8Text, const String& right) {
    return String(utf8Text) + right;
}

String operator+(const utf8* text, const String& right) {
    return String(text) + right;
}

String operator+(utf16 unit, const String& right) {
    return String(1, unit) + right;
}

std::ostream& operator<<(std::ostream& out, const String& text) {
    // c_str() drops the length, so output ends at the first zero unit.
    return out << text.toUtf8().c_str();
}

}  // namespace Gui
