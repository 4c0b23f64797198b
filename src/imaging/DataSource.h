#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Imaging {

/// The encoded bytes of one image. They must stay in place for as long as an Image reads them.
class DataSource {
public:
    virtual ~DataSource() = default;

    virtual const uint8_t* getDataPtr() const = 0;
    virtual size_t getSize() const = 0;

    std::span<const uint8_t> bytes() const { return {getDataPtr(), getSize()}; }
};

/// Refers to memory that the caller owns.
class MemoryDataSource final : public DataSource {
public:
    MemoryDataSource(const void* data, size_t size) : mBytes(static_cast<const uint8_t*>(data), size) {}

    const uint8_t* getDataPtr() const override { return mBytes.data(); }
    size_t getSize() const override { return mBytes.size(); }

private:
    std::span<const uint8_t> mBytes;
};

/// Owns the whole content of a native file, read on construction.
class FileDataSource final : public DataSource {
public:
    explicit FileDataSource(const std::string& path);

    const uint8_t* getDataPtr() const override { return mBytes.data(); }
    size_t getSize() const override { return mBytes.size(); }

    /// True unless the whole file was read; the source then holds no data.
    bool hasError() const { return mError; }

private:
    std::vector<uint8_t> mBytes;
    bool mError = true;
};

}  // namespace Imaging
