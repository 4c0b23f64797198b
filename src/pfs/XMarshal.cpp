/*
 * Turns objects into bytes and back, in memory, through C file handles or by path. Saving marshals
 * into memory before any byte goes to a file, and loading gathers the whole content before the
 * object reads it. Stream exceptions end at SaveToMem and LoadFromMem, on which the file functions
 * are built, and come out as false.
 */
#include "pfs/XMarshal.h"

#include <limits>

#include "pfs/FileSystemManager.h"
#include "pfs/ReadLimits.h"

namespace Zandrel {
namespace {

struct NativeFileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

std::unique_ptr<FILE, NativeFileCloser> OpenNative(const char* path, const char* mode) {
    return std::unique_ptr<FILE, NativeFileCloser>(path ? std::fopen(path, mode) : nullptr);
}

bool WriteWhole(const XBuffer& buffer, FILE* file) {
    if (!file) return false;
    if (!buffer.empty() && std::fwrite(buffer.constbegin(), 1, buffer.size(), file) != buffer.size()) return false;
    // The closer drops fclose's result, so a failed write of the last buffered bytes has to show
    // here.
    return std::fflush(file) == 0;
}

}  // namespace

XOStream& XOStream::operator<<(const std::string& text) {
    const auto length = static_cast<unsigned>(text.size());
    return push_byte(length).push_byte(text.data(), length);
}

XOStream& XOStream::WriteUnitString(std::string_view text) {
    push_byte(static_cast<unsigned>(text.size()));
    // Going through uint8_t keeps a byte such as 0xE9 from becoming 0xFFE9 where char is signed.
    for (const char character : text) push_byte<uint16_t>(static_cast<uint8_t>(character));
    return *this;
}

unsigned XIStream::ReadCount(size_t elementSize) const {
    const unsigned count = pop_byte_32();
    try {
        Require(count, elementSize);
    } catch (const XMarshal::Exception&) {
        // The count itself has been read by now; stepping back its 4 bytes keeps a failed read
        // from moving the position.
        mPosition -= sizeof count;
        throw;
    }
    return count;
}

const XIStream& XIStream::operator>>(std::string& text) const {
    // The count is checked against the data before the string grows: 5 units with 9 bytes left
    // throw, as 9 / 2 allows only 4.
    text.resize(ReadCount(sizeof(uint16_t)));
    for (char& character : text) character = static_cast<char>(pop_byte_16());
    return *this;
}

bool PObject::SaveToMem(XBuffer& out) const {
    try {
        XOStream stream;
        marshal(stream);
        out = stream.buffer();
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool PObject::LoadFromMem(const XBuffer& in) {
    try {
        unmarshal(XIStream(in));
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool PObject::LoadFromMem(const void* data, int size) {
    return size >= 0 && LoadFromMem(XBuffer(data, static_cast<unsigned>(size)));
}

bool PObject::Save(FILE* file) const {
    XBuffer buffer;
    return SaveToMem(buffer) && WriteWhole(buffer, file);
}

bool PObject::Load(FILE* file) {
    if (!file || std::fseek(file, 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file);
    // ftell answers -1 on failure, which must be ruled out before the size is taken as unsigned.
    if (size < 0 || size >= std::numeric_limits<int>::max() || !PFS::ReadLimits::AdmitSize(size) ||
        std::fseek(file, 0, SEEK_SET) != 0) {
        return false;
    }

    XBuffer buffer;
    buffer.resize(static_cast<unsigned>(size));
    return std::fread(buffer.begin(), 1, buffer.size(), file) == buffer.size() && LoadFromMem(buffer);
}

bool PObject::SaveToNativePath(const char* path) const {
    // Marshalled first: an object that cannot be written must not cost the old file its content.
    XBuffer buffer;
    return SaveToMem(buffer) && WriteWhole(buffer, OpenNative(path, "wb").get());
}

bool PObject::LoadFromNativePath(const char* path) {
    return Load(OpenNative(path, "rb").get());
}

bool PObject::Load(const char* path) {
    XBuffer buffer;
    // The result is not looked at: success depends on what unmarshal makes of the buffer, which is
    // empty for a null path.
    if (path) FileSystemManager::GetInstance().GetFileImage(path, buffer);
    return LoadFromMem(buffer);
}

}  // namespace Zandrel
