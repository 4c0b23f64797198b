#pragma once

#include "pfs/CImageData.h"
#include "pfs/XBuffer.h"

namespace Zandrel {

/// A file's image behind an XBuffer. It is read-only: whatever would change it only logs its name at the
/// Debug level, and begin() and end() are null.
class XFileOctets final : public XOctets {
public:
    explicit XFileOctets(PFS::CImageData image);

    std::unique_ptr<XOctets> clone() const override { return std::make_unique<XFileOctets>(*this); }
    const uint8_t* constbegin() const override { return mShared->image.GetData(); }
    unsigned size() const override { return static_cast<unsigned>(mShared->image.GetSize()); }
    unsigned capacity() const override { return size(); }
    int GetRef() const override { return static_cast<int>(mShared.use_count()); }
    void SetTick(int tick) override { mShared->tick = tick; }
    int GetTick() const override { return mShared->tick; }

    uint8_t* begin() override;
    uint8_t* end() override;
    void reserve(unsigned size) override;
    void resize(unsigned size) override;
    void replace(const void*, unsigned size) override;
    void clear() override;
    void erase(const void*, const void*) override;
    void insert(const void*, const void*, unsigned size) override;
    void insert(const void*, const void*, const void*) override;

private:
    struct Shared {
        PFS::CImageData image;
        int tick = 0;
    };

    std::shared_ptr<Shared> mShared = std::make_shared<Shared>();
};

}  // namespace Zandrel
