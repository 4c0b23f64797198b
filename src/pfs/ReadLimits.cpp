/*
 * Keeps one process-wide size limit in an atomic, so that threads can check sizes against it while
 * another sets it.
 */
#include "pfs/ReadLimits.h"

#include <atomic>

#include "pfs/CEnv.h"

namespace PFS {
namespace {

std::atomic<uint64_t> sMaxFileSize{ReadLimits::kDefaultMaxFileSize};

}  // namespace

ReadLimits ReadLimits::Get() {
    return {.maxFileSize = sMaxFileSize};
}

void ReadLimits::Set(const ReadLimits& limits) {
    sMaxFileSize = limits.maxFileSize;
}

bool ReadLimits::AdmitSize(uint64_t size) {
    return size <= sMaxFileSize || CEnv::Report(kFileTooLarge);
}

}  // namespace PFS
