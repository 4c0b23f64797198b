/*
 * Loads a whole native file into memory in one read, sized beforehand from the file system.
 */
#include "imaging/DataSource.h"

#include <filesystem>
#include <fstream>

namespace Imaging {

FileDataSource::FileDataSource(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > mBytes.max_size()) return;

    // Filled apart from mBytes, so a short read leaves the source empty and mError still true.
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return;
    mBytes = std::move(bytes);
    mError = false;
}

}  // namespace Imaging
