#include "pfs/ReadLimits.h"

#include <atomic>

#include "pfs/CEnv.h"

namespace PFS {
namespace {

std::atomic<uint64_t> sMaxFileSize{ReadLimits::kDefaultMaxFileSize};
std::atomic<uint32_t> sMaxInflateRatio{ReadLimits::kDefaultMaxInflateRatio};

}  // namespace

ReadLimits ReadLimits::Get() {
    return {.maxFileSize = sMaxFileSize, .maxInflateRatio = sMaxInflateRatio};
}

void ReadLimits::Set(const ReadLimits& limits) {
    sMaxFileSize = limits.maxFileSize;
    sMaxInflateRatio = limits.maxInflateRatio;
}

bool ReadLimits::AdmitSize(uint64_t size) {
    return size <= sMaxFileSize || CEnv::Report(kFileTooLarge);
}

bool ReadLimits::AdmitInflation(uint64_t storedSize, uint64_t size) {
    const uint64_t ratio = sMaxInflateRatio;
    // Divided, not multiplied, so that nothing overflows.
    return ratio == 0 || size <= kSmallestCheckedInflation || size / ratio + (size % ratio != 0) <= storedSize ||
           CEnv::Report(kInflateFailed);
}

}  // namespace PFS
