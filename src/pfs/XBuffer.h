#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace Zandrel {

/// The bytes behind an XBuffer. Clones share them; an object and its clones stay on one thread at a time.
class XOctets {
public:
    virtual ~XOctets() = default;
    virtual std::unique_ptr<XOctets> clone() const = 0;

    virtual const uint8_t* constbegin() const = 0;
    const uint8_t* constend() const { return constbegin() + size(); }
    virtual unsigned size() const = 0;
    virtual unsigned capacity() const = 0;

    /// For writing: these stop sharing first.
    virtual uint8_t* begin() = 0;
    virtual uint8_t* end() = 0;

    virtual void reserve(unsigned size) = 0;
    /// Bytes beyond the old size are not initialised.
    virtual void resize(unsigned size) = 0;
    virtual void replace(const void* source, unsigned size) = 0;
    virtual void clear() = 0;
    /// Positions are addresses inside the data as it is before the call.
    virtual void erase(const void* first, const void* last) = 0;
    virtual void insert(const void* position, const void* source, unsigned size) = 0;
    virtual void insert(const void* position, const void* first, const void* last) = 0;

    /// How many objects share the bytes.
    virtual int GetRef() const = 0;
    /// A time stamp kept with the shared bytes, for caches.
    virtual void SetTick(int tick) = 0;
    virtual int GetTick() const = 0;

    /// True for the same bytes.
    bool operator==(const XOctets& other) const;
};

/// Growable heap bytes, copied before a write while they are shared. Growth is to powers of two; a size
/// beyond 2 GiB throws std::bad_alloc. The source of a replace or insert may lie inside the data.
class XBufferOctets final : public XOctets {
public:
    XBufferOctets() = default;
    XBufferOctets(const void* source, unsigned size);
    XBufferOctets(const void* first, const void* last);

    std::unique_ptr<XOctets> clone() const override;
    const uint8_t* constbegin() const override;
    unsigned size() const override;
    unsigned capacity() const override;
    uint8_t* begin() override;
    uint8_t* end() override;
    void reserve(unsigned size) override;
    void resize(unsigned size) override;
    void replace(const void* source, unsigned size) override;
    void clear() override;
    void erase(const void* first, const void* last) override;
    void insert(const void* position, const void* source, unsigned size) override;
    void insert(const void* position, const void* first, const void* last) override;
    int GetRef() const override;
    void SetTick(int tick) override;
    int GetTick() const override;

private:
    struct Rep;

    void Reallocate(unsigned capacity);
    void Unique();

    std::shared_ptr<Rep> mRep;  ///< null while there is no capacity
};

/// The engine's byte buffer: heap bytes, or the read-only image of a file (see FileSystemManager).
/// Copies are cheap and share the bytes. Read through constbegin(), bytes() or view(): a file's image
/// ignores every change, and its begin() is null.
class XBuffer {
public:
    XBuffer();
    /// Empty, with room for `capacity` bytes.
    explicit XBuffer(unsigned capacity);
    /// A copy of the bytes.
    XBuffer(const void* source, unsigned size);
    explicit XBuffer(std::unique_ptr<XOctets> octets) : mOctets(std::move(octets)) {}
    XBuffer(const XBuffer& other) : mOctets(other.mOctets->clone()) {}
    XBuffer& operator=(XBuffer other) noexcept {
        swap(other);
        return *this;
    }

    const uint8_t* constbegin() const { return mOctets->constbegin(); }
    const uint8_t* constend() const { return mOctets->constend(); }
    unsigned size() const { return mOctets->size(); }
    unsigned capacity() const { return mOctets->capacity(); }
    bool empty() const { return size() == 0; }
    std::span<const uint8_t> bytes() const { return {constbegin(), size()}; }
    std::string_view view() const { return {reinterpret_cast<const char*>(constbegin()), size()}; }

    uint8_t* begin() { return mOctets->begin(); }
    uint8_t* end() { return mOctets->end(); }
    void reserve(unsigned size) { mOctets->reserve(size); }
    void resize(unsigned size) { mOctets->resize(size); }
    void replace(const void* source, unsigned size) { mOctets->replace(source, size); }
    void clear() { mOctets->clear(); }
    void erase(const void* first, const void* last) { mOctets->erase(first, last); }
    void insert(const void* position, const void* source, unsigned size) { mOctets->insert(position, source, size); }
    void append(const void* source, unsigned size) { insert(constend(), source, size); }
    void swap(XBuffer& other) noexcept { mOctets.swap(other.mOctets); }

    XOctets& octets() { return *mOctets; }
    const XOctets& octets() const { return *mOctets; }

    bool operator==(const XBuffer& other) const { return *mOctets == *other.mOctets; }

private:
    std::unique_ptr<XOctets> mOctets;  ///< never null
};

/// Copies between ranges that may overlap; with a size of 0 either may be null.
void fast_memmove(void* destination, const void* source, unsigned size);

}  // namespace Zandrel
