#pragma once

#include <memory>

#include "base/containers/MVector.h"
#include "base/memory/MRefCountPtr.h"

namespace Fennibar {

/// The bytes of a resource (file contents, pixels, vertices), shared as MSafeRefCountPtr<IMResBuffer>.
class IMResBuffer {
public:
    virtual ~IMResBuffer() = default;

    /// Null when the buffer is empty.
    virtual unsigned char* GetData() = 0;
    virtual const unsigned char* GetData() const = 0;
    virtual unsigned GetNumBytes() const = 0;
    /// Empties the buffer.
    virtual void Release() = 0;
};

/// A block of uninitialised bytes; empty when it could not be allocated.
class MBlockResBuffer : public IMResBuffer {
public:
    explicit MBlockResBuffer(unsigned numBytes);

    unsigned char* GetData() override { return mData.get(); }
    const unsigned char* GetData() const override { return mData.get(); }
    unsigned GetNumBytes() const override { return mNumBytes; }
    void Release() override;

private:
    std::unique_ptr<unsigned char[]> mData;
    unsigned mNumBytes;
};

/// A vector of plain elements, seen as bytes.
template <class T>
class MVectorResBuffer : public IMResBuffer, public MVector<T> {
public:
    using MVector<T>::MVector;

    unsigned char* GetData() override {
        return this->empty() ? nullptr : reinterpret_cast<unsigned char*>(this->data());
    }
    const unsigned char* GetData() const override {
        return this->empty() ? nullptr : reinterpret_cast<const unsigned char*>(this->data());
    }
    unsigned GetNumBytes() const override { return static_cast<unsigned>(this->size() * sizeof(T)); }
    void Release() override { this->clear(); }
};

}  // namespace Fennibar
