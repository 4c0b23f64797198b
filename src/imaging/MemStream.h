#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace Imaging {

/// The bounds-checked reader through which every loader takes its bytes. A read past the end answers zeros or an
/// empty span and leaves the stream failed for good, so a header is read field by field and checked once.
class MemStream {
public:
    explicit MemStream(std::span<const uint8_t> bytes) : mBytes(bytes) {}

    bool good() const { return mGood; }
    size_t remaining() const { return mBytes.size() - mPosition; }
    void rewind() { *this = MemStream(mBytes); }

    /// The next `count` bytes, in place.
    std::span<const uint8_t> take(uint64_t count) {
        if (count > remaining()) {
            mGood = false;
            mPosition = mBytes.size();
            return {};
        }
        const auto taken = mBytes.subspan(mPosition, static_cast<size_t>(count));
        mPosition += taken.size();
        return taken;
    }

    void skip(uint64_t count) { take(count); }

    /// Copies the next `count` bytes; false, with nothing copied, when fewer remain.
    bool read(uint8_t* destination, size_t count) {
        std::ranges::copy(take(count), destination);
        return mGood;
    }

    /// Whether the next bytes spell `signature`.
    bool consume(std::string_view signature) { return std::ranges::equal(take(signature.size()), signature); }

    uint8_t readU8() { return static_cast<uint8_t>(readLittleEndian(1)); }
    uint16_t readU16() { return static_cast<uint16_t>(readLittleEndian(2)); }
    uint32_t readU32() { return static_cast<uint32_t>(readLittleEndian(4)); }
    uint64_t readU64() { return readLittleEndian(8); }

    uint16_t readBigEndianU16() {
        const uint16_t swapped = readU16();
        return static_cast<uint16_t>(swapped << 8 | swapped >> 8);
    }

private:
    uint64_t readLittleEndian(size_t size) {
        const auto bytes = take(size);
        uint64_t value = 0;
        for (size_t i = 0; i < bytes.size(); ++i) value |= uint64_t{bytes[i]} << (8 * i);
        return value;
    }

    std::span<const uint8_t> mBytes;
    size_t mPosition = 0;
    bool mGood = true;
};

}  // namespace Imaging
