#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace Gui {

/// The bytes of a file, as a ResourceProvider hands them out. It owns them.
class RawDataContainer {
public:
    /// Null when empty.
    const uint8_t* getDataPtr() const { return mData.get(); }
    uint32_t getSize() const { return mSize; }
    std::string_view view() const { return {reinterpret_cast<const char*>(mData.get()), mSize}; }

    void setData(std::unique_ptr<uint8_t[]> data, uint32_t size) {
        mData = std::move(data);
        mSize = size;
    }
    void release() { setData(nullptr, 0); }

private:
    std::unique_ptr<uint8_t[]> mData;
    uint32_t mSize = 0;
};

}  // namespace Gui
