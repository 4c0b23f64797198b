#pragma once

#include "base/math/MathTypes.h"

namespace Fennibar {

/// One implementation of the two hot products. Each output element is the sum of its four products taken in index
/// order in single precision, so all implementations give the same bits (short of subnormal numbers, which 32-bit
/// NEON flushes to zero).
struct ProductKernels {
    void (*transform)(SVector4* out, const SVector4* v, const SMatrix* m);
    void (*multiply)(SMatrix* out, const SMatrix* a, const SMatrix* b);

    static const ProductKernels& Plain();
    /// NEON when both this build and the processor have it, SSE on x86, else the plain code. The processor is asked
    /// once.
    static const ProductKernels& Fastest();
};

}  // namespace Fennibar
