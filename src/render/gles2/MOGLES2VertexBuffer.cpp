// Vertex and index buffers, and vertex declarations.

#include <iterator>
#include <limits>

#include "render/gles2/MOGLES2RSI.h"

namespace Fennibar {
namespace {

// By EVertexElementType, from VET_Float1.
constexpr MOGLES2VertexDeclarationRSI::Layout kElementLayouts[] = {
    {1, GL_FLOAT, GL_FALSE},           // VET_Float1
    {2, GL_FLOAT, GL_FALSE},           // VET_Float2
    {3, GL_FLOAT, GL_FALSE},           // VET_Float3
    {4, GL_FLOAT, GL_FALSE},           // VET_Float4
    {4, GL_UNSIGNED_BYTE, GL_TRUE},    // VET_PackedNormal
    {4, GL_UNSIGNED_BYTE, GL_FALSE},   // VET_UByte4
    {4, GL_UNSIGNED_BYTE, GL_TRUE},    // VET_UByte4N
    {4, GL_UNSIGNED_BYTE, GL_TRUE},    // VET_Color
    {2, GL_SHORT, GL_FALSE},           // VET_Short2
    {2, GL_SHORT, GL_TRUE},            // VET_Short2N
    {2, GL_HALF_FLOAT_OES, GL_FALSE},  // VET_Half2
};
// Ties the row count to the last value: eleven rows with VET_Float1 at 1 and VET_Half2 at 11. A
// missing or extra row stops the build.
static_assert(std::size(kElementLayouts) == VET_Half2);

const void* InitialBytes(const IMRenderSystem::BufferPtr& data, uint32_t size) {
    // Null makes glBufferData reserve storage without filling it.
    if (!data) return nullptr;
    // The sizes have to match exactly, because GL copies `size` bytes whatever the data holds.
    MAssert(data->GetData() && data->GetNumBytes() == size);
    return data->GetData();
}

}  // namespace

GLBuffer::GLBuffer(GLenum target, uint32_t size, const void* data, bool dynamic)
    : mTarget(target), mUsage(dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW) {
    MAssert(size <= uint32_t{std::numeric_limits<int>::max()});
    // FillData takes an int, hence the check above. A size of 0 makes no storage here, which
    // leaves it to Unlock.
    FillData(static_cast<int>(size), data, true);
    glBindBuffer(mTarget, 0);
}

void GLBuffer::Bind() const {
    MAssert(mBuffer.Name() != 0);
    glBindBuffer(mTarget, mBuffer.Name());
}

// Appends behind the previous fill and starts over when the room runs out. Afterwards the data
// begins at mCursor - size, and the buffer is still bound.
void GLBuffer::FillData(int size, const void* data, bool discard) {
    if (size < 1) return;
    Bind();
    const auto bytes = static_cast<uint32_t>(size);
    if (bytes > mCapacity) {
        glBufferData(mTarget, size, data, mUsage);
        // The cursor goes to the end, as the new storage is full, so the next fill that fits
        // starts at 0.
        mCapacity = mCursor = bytes;
        return;
    }
    // With a capacity of 100 and fills of 30, writes land at 0, 30 and 60; then 30 >= 100 - 90
    // sends the next to 0. An exact fit starts over too.
    if (discard || bytes >= mCapacity - mCursor) mCursor = 0;
    glBufferSubData(mTarget, static_cast<GLintptr>(mCursor), size, data);
    mCursor += bytes;
}

void* GLBuffer::Lock(uint32_t offset, uint32_t size) {
    // Subtracting keeps offset + size from overflowing. Without storage any range is accepted,
    // since Unlock makes storage of the size locked.
    MAssert(mCapacity == 0 || (offset <= mCapacity && size <= mCapacity - offset));
    if (!mLockBlock || size > mLockBlockSize) {
        // The memory is neither cleared nor filled from the buffer, so the caller has to write the
        // whole range: Unlock sends all of it.
        mLockBlock = std::make_unique_for_overwrite<uint8_t[]>(size);
        mLockBlockSize = size;
    }
    // The block's first byte stands for `offset` in the buffer, so callers write from the pointer
    // itself without adding the offset.
    mLock = {offset, size};
    return mLockBlock.get();
}

void GLBuffer::Unlock() {
    if (!mLock) return;
    Bind();
    const auto size = static_cast<GLsizeiptr>(mLock->size);
    if (mCapacity != 0) {
        glBufferSubData(mTarget, static_cast<GLintptr>(mLock->offset), size, mLockBlock.get());
    } else {
        // New storage every time, so the GPU can go on drawing from the old.
        glBufferData(mTarget, size, mLockBlock.get(), GL_DYNAMIC_DRAW);
    }
    glBindBuffer(mTarget, 0);
    mLock.reset();
    // A static buffer is seldom locked again, so its block is freed; a dynamic one keeps it for
    // the next lock.
    if (mUsage == GL_STATIC_DRAW) mLockBlock.reset();
}

RSIIndexBufferPtr MOGLES2RSI::CreateIndexBuffer(uint32_t indexSize, uint32_t size, const BufferPtr& data,
                                                bool dynamic) {
    MAssert(IsRenderThread());
    return MakeRefCounted<MOGLES2IndexBufferRSI>(indexSize, size, InitialBytes(data, size), dynamic);
}

RSIVertexBufferPtr MOGLES2RSI::CreateVertexBuffer(uint32_t size, const BufferPtr& data, bool dynamic) {
    MAssert(IsRenderThread());
    return MakeRefCounted<MOGLES2VertexBufferRSI>(size, InitialBytes(data, size), dynamic);
}

// The unnamed flag changes nothing: a lock hands out the driver's own block, whatever the caller
// means to do with it.
void* MOGLES2RSI::LockIndexBuffer(const RSIIndexBufferPtr& buffer, uint32_t offset, uint32_t size, bool) {
    return ObjectOf<MOGLES2IndexBufferRSI>(buffer).Lock(offset, size);
}

void MOGLES2RSI::UnlockIndexBuffer(const RSIIndexBufferPtr& buffer) {
    ObjectOf<MOGLES2IndexBufferRSI>(buffer).Unlock();
}

void* MOGLES2RSI::LockVertexBuffer(const RSIVertexBufferPtr& buffer, uint32_t offset, uint32_t size, bool) {
    return ObjectOf<MOGLES2VertexBufferRSI>(buffer).Lock(offset, size);
}

void MOGLES2RSI::UnlockVertexBuffer(const RSIVertexBufferPtr& buffer) {
    ObjectOf<MOGLES2VertexBufferRSI>(buffer).Unlock();
}

RSIVertexDeclarationPtr MOGLES2RSI::CreateVertexDeclaration(const MVertexElementList& elements) {
    MAssert(IsRenderThread());
    auto declaration = MakeRefCounted<MOGLES2VertexDeclarationRSI>();
    for (const SVertexElement& element : elements) {
        // The list ends at this marker if it has one, and elements behind it are ignored.
        if (element == gVE_END) break;
        MAssert(element.mType >= VET_Float1 && element.mType <= VET_Half2);
        // Counting from VET_Float1 turns the type into a row: VET_Float3 is row 2, three floats
        // that are not normalized.
        declaration->mElements.push_back({element.mStream, element.mOffset, element.mUsage, element.mUsageIndex,
                                          kElementLayouts[element.mType - VET_Float1]});
    }
    return declaration;
}

// There is no instancing.
void MOGLES2RSI::SetSharableIndexStreamSourceFreq(uint32_t, uint32_t) {
    MAssertFail();
}
void MOGLES2RSI::SetInstanceStreamSourceFreq(uint32_t, uint32_t) {
    MAssertFail();
}

}  // namespace Fennibar
