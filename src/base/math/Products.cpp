/*
 * Multiplies vectors and matrices by a matrix, in plain code and with NEON or SSE where the build
 * allows. All variants round each product and add in the same index order, so a change to the
 * arithmetic of one must be made in the others. ProductKernels::Fastest picks a table of functions
 * on first use, and MMathVec4Transform and MMathMatrixMultiply go through it.
 */
#include "base/math/Products.h"

#include "base/math/Components.h"
#include "base/math/MMath.h"
#include "platform/CpuFeatures.h"

#ifdef __ARM_NEON
#include <arm_neon.h>

#include <bit>
#elif defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace Fennibar {
namespace {

// The sum runs from left to right, which is the order of rounding that the vector code has to
// reproduce.
float TimesColumn(const SVector4& v, const SMatrix& matrix, int column) {
    const auto& m = matrix.m;
    return v.x * m[0][column] + v.y * m[1][column] + v.z * m[2][column] + v.w * m[3][column];
}

void TransformPlain(SVector4* out, const SVector4* v, const SMatrix* m) {
    *out = {TimesColumn(*v, *m, 0), TimesColumn(*v, *m, 1), TimesColumn(*v, *m, 2), TimesColumn(*v, *m, 3)};
}

void MultiplyPlain(SMatrix* out, const SMatrix* a, const SMatrix* b) {
    // Collected apart from the output, since `out` may be `a` or `b` and their elements are read
    // until the last row is done.
    SMatrix product;
    for (int row = 0; row < 4; ++row) {
        const SVector4 left = Components::Row(*a, row);
        for (int column = 0; column < 4; ++column) product.m[row][column] = TimesColumn(left, *b, column);
    }
    *out = product;
}

constexpr ProductKernels kPlain{TransformPlain, MultiplyPlain};

#ifdef __ARM_NEON

float32x4x4_t LoadRows(const SMatrix& matrix) {
    return {{vld1q_f32(matrix.m[0]), vld1q_f32(matrix.m[1]), vld1q_f32(matrix.m[2]), vld1q_f32(matrix.m[3])}};
}

// Multiplying and adding apart: a fused step would round once where the plain code rounds twice.
float32x4_t TimesRows(float32x4_t v, const float32x4x4_t& rows) {
    // The lane multiply takes its factor from a two-element vector, so v is split: x and y are
    // lanes 0 and 1 of the low half, z and w those of the high half.
    const float32x2_t xy = vget_low_f32(v), zw = vget_high_f32(v);
    float32x4_t sum = vmulq_lane_f32(rows.val[0], xy, 0);
    sum = vaddq_f32(sum, vmulq_lane_f32(rows.val[1], xy, 1));
    sum = vaddq_f32(sum, vmulq_lane_f32(rows.val[2], zw, 0));
    return vaddq_f32(sum, vmulq_lane_f32(rows.val[3], zw, 1));
}

void TransformNeon(SVector4* out, const SVector4* v, const SMatrix* m) {
    *out = std::bit_cast<SVector4>(TimesRows(std::bit_cast<float32x4_t>(*v), LoadRows(*m)));
}

void MultiplyNeon(SMatrix* out, const SMatrix* a, const SMatrix* b) {
    // Both inputs are in registers before the first row is stored, so `out` may be either of them.
    const float32x4x4_t left = LoadRows(*a), right = LoadRows(*b);
    for (int row = 0; row < 4; ++row) vst1q_f32(out->m[row], TimesRows(left.val[row], right));
}

constexpr ProductKernels kWithNeon{TransformNeon, MultiplyNeon};

#else

// Lets Fastest name both tables in every build; here the name simply refers to the plain one.
constexpr const ProductKernels& kWithNeon = kPlain;

#endif

#if defined(__SSE2__) && !defined(__ARM_NEON)

// As on NEON: each product rounded, then the sums in index order, so the plain code's bits come out.
__m128 TimesRows(__m128 v, const __m128 (&rows)[4]) {
    // Each shuffle copies one element of v into all four places, two bits of the mask per place:
    // 0x00 repeats x, 0x55 (01 four times) y, 0xAA z and 0xFF w.
    __m128 sum = _mm_mul_ps(rows[0], _mm_shuffle_ps(v, v, 0x00));
    sum = _mm_add_ps(sum, _mm_mul_ps(rows[1], _mm_shuffle_ps(v, v, 0x55)));
    sum = _mm_add_ps(sum, _mm_mul_ps(rows[2], _mm_shuffle_ps(v, v, 0xAA)));
    return _mm_add_ps(sum, _mm_mul_ps(rows[3], _mm_shuffle_ps(v, v, 0xFF)));
}

void LoadRows(const SMatrix& matrix, __m128 (&rows)[4]) {
    // The unaligned load is needed because SMatrix promises no more than the alignment of a float.
    for (int row = 0; row < 4; ++row) rows[row] = _mm_loadu_ps(matrix.m[row]);
}

void TransformSse(SVector4* out, const SVector4* v, const SMatrix* m) {
    __m128 rows[4];
    LoadRows(*m, rows);
    _mm_storeu_ps(&out->x, TimesRows(_mm_loadu_ps(&v->x), rows));
}

void MultiplySse(SMatrix* out, const SMatrix* a, const SMatrix* b) {
    __m128 left[4], right[4];
    LoadRows(*a, left);
    LoadRows(*b, right);
    for (int row = 0; row < 4; ++row) _mm_storeu_ps(out->m[row], TimesRows(left[row], right));
}

constexpr ProductKernels kWithSse{TransformSse, MultiplySse};

#else

constexpr const ProductKernels& kWithSse = kPlain;

#endif

}  // namespace

const ProductKernels& ProductKernels::Plain() {
    return kPlain;
}

const ProductKernels& ProductKernels::Fastest() {
    // A static reference, so the processor is asked on the first call alone, even if several
    // threads arrive together. An ARM build on a processor without NEON falls to kWithSse, which
    // is the plain table there.
    static const ProductKernels& chosen = Platform::CpuHasNeon() ? kWithNeon : kWithSse;
    return chosen;
}

SVector4* MMathVec4Transform(SVector4* out, const SVector4* v, const SMatrix* m) {
    ProductKernels::Fastest().transform(out, v, m);
    return out;
}

SMatrix* MMathMatrixMultiply(SMatrix* out, const SMatrix* a, const SMatrix* b) {
    ProductKernels::Fastest().multiply(out, a, b);
    return out;
}

// Bypasses Fastest and runs the plain code on every processor.
SMatrix* MMathMatrixMultiplyC(SMatrix* out, const SMatrix* a, const SMatrix* b) {
    MultiplyPlain(out, a, b);
    return out;
}

}  // namespace Fennibar
