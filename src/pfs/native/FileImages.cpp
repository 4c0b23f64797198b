/*
 * Maps ranges of open files into private memory. A CFileImageHandle records descriptor and size,
 * and the CAbstactFileImage constructor checks the wanted range against that size before it maps.
 * The base class owns the mapping and its destructor releases it; the derived classes only choose
 * the range and the kind of access.
 */
#include "pfs/native/FileImages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "pfs/native/CFileIO.h"

namespace PFS {
namespace {

// File offsets of a mapping must be multiples of the page size. At least 16384 is used, which also
// covers a failing sysconf, as that answers -1.
size_t MappingGranularity() {
    static const auto granularity = static_cast<size_t>(std::max(16384L, ::sysconf(_SC_PAGESIZE)));
    return granularity;
}

const CFileImageHandle& RequireValid(const CFileImageHandle& handle, int otherwise) {
    if (!handle.IsValid()) throw CFileIOException(otherwise);
    return handle;
}

}  // namespace

CFileImageHandle::CFileImageHandle(CFileIO& file)
    : mDescriptor(file.GetHandle()), mSize(file.GetSize()), mIsNew(true) {}

bool CFileImageHandle::Initialize(CFileIO& file) {
    mDescriptor = file.GetHandle();
    mSize = file.GetSize();
    return IsValid();
}

CAbstactFileImage::CAbstactFileImage(const CFileImageHandle& handle, uint64_t offset, uint64_t size) {
    RequireValid(handle, kFileNotOpen);
    // Written as a subtraction because offset + size could wrap around. With a file of 100 bytes,
    // offset 90 and size 20 are refused, as 20 > 10.
    if (offset > handle.GetSize() || size > handle.GetSize() - offset) throw CFileIOException(EINVAL);
    // With a granularity of 16384, offset 20000 gives a lead of 3616, and the mapping begins at
    // 16384.
    mLead = static_cast<size_t>(offset % MappingGranularity());
    if (size > std::numeric_limits<size_t>::max() - mLead) throw CFileIOException(ENOMEM);
    mSize = static_cast<size_t>(size);

    // A private mapping may be written even if the file was opened only for reading.
    void* mapping = ::mmap(nullptr, mLead + mSize, PROT_READ | PROT_WRITE, MAP_PRIVATE, handle.GetHandle(),
                           static_cast<off_t>(offset - mLead));
    if (mapping == MAP_FAILED) throw CFileIOException(errno);
    mData = static_cast<uint8_t*>(mapping) + mLead;
}

// Needs the true start and full length of the mapping, so the lead is taken off again.
CAbstactFileImage::~CAbstactFileImage() {
    ::munmap(mData - mLead, mLead + mSize);
}

CFileImage::CFileImage(const CFileImageHandle& handle) try : CAbstactFileImage(handle, 0, handle.GetSize()) {
} catch (const CFileIOException& failure) {
    // Thrown on by itself, as from every constructor's handler.
    if (handle.IsValid()) std::printf("error mmap %d :%s", failure.GetCode(), std::strerror(failure.GetCode()));
}

CFileWritableImage::CFileWritableImage(const CFileImageHandle& handle)
    : CAbstactFileImage(RequireValid(handle, 0), 0, handle.GetSize()) {}

}  // namespace PFS
