#include "platform/CpuFeatures.h"

#if defined(__ANDROID__)
#include <cpu-features.h>
#elif defined(__arm__)
#include <sys/auxv.h>
#endif

namespace Platform {

bool CpuHasNeon() {
#if defined(__aarch64__)
    return true;  // part of the architecture
#elif defined(__ANDROID__)
    return android_getCpuFamily() == ANDROID_CPU_FAMILY_ARM &&
           (android_getCpuFeatures() & ANDROID_CPU_ARM_FEATURE_NEON) != 0;
#elif defined(__arm__)
    return (getauxval(AT_HWCAP) & HWCAP_ARM_NEON) != 0;
#else
    return false;
#endif
}

}  // namespace Platform
