// The MMath library: vectors, planes, colours.
#include "base/math/Components.h"
#include "base/math/MMath.h"
#include "base/math/MVector3.h"

namespace Fennibar {

using namespace Components;

namespace {

// Provides the vector, plane and colour functions, mostly as thin wrappers that pass their
// arguments to a by-value helper and store the result last, so that `out` may also be an input.
// Curve formulas are templates shared by 2-, 3- and 4-vectors. Point and direction transforms go
// through Transformed, where w = 1 lets the translation act and w = 0 shuts it out. The array
// versions hand the single-element function to ForArray. Projecting runs a point through world,
// view, projection and viewport, and unprojecting goes back the same way.
template <class V>
V WeightedSum(const SVector4& weights, const V& v0, const V& v1, const V& v2, const V& v3) {
    return Each([&](float a, float b, float c, float d) { return Dot(weights, {a, b, c, d}); }, v0, v1, v2, v3);
}

// Runs from p1 at s = 0 to p2 at s = 1, leaving along t1 and arriving along t2. The weights must
// stand in the order of the arguments of WeightedSum; at s = 0.5 they are 0.5, 0.125, 0.5 and
// -0.125.
template <class V>
V Hermite(const V& p1, const V& t1, const V& p2, const V& t2, float s) {
    const float s2 = s * s, s3 = s2 * s;
    return WeightedSum({2 * s3 - 3 * s2 + 1, s3 - 2 * s2 + s, 3 * s2 - 2 * s3, s3 - s2}, p1, t1, p2, t2);
}

template <class V>
V CatmullRom(const V& p0, const V& p1, const V& p2, const V& p3, float s) {
    const float s2 = s * s, s3 = s2 * s;
    // These are twice the true weights, which the final 0.5 makes good. The curve goes from p1 at
    // s = 0 to p2 at s = 1, while p0 and p3 just shape its tangents. At s = 0.5 the values are
    // -0.125, 1.125, 1.125 and -0.125, which add up to 2.
    const SVector4 weights{2 * s2 - s3 - s, 3 * s3 - 5 * s2 + 2, 4 * s2 - 3 * s3 + s, s3 - s2};
    return Scaled(WeightedSum(weights, p0, p1, p2, p3), 0.5f);
}

// p1 gets the remaining weight, 1 - f - g. The result lies within the triangle as long as f and g
// are not negative and add up to at most 1.
template <class V>
V BaryCentric(const V& p1, const V& p2, const V& p3, float f, float g) {
    return Each([=](float a, float b, float c) { return a + f * (b - a) + g * (c - a); }, p1, p2, p3);
}

MVector4 Transformed(const SVector4& v, const SMatrix* m) {
    MVector4 result;
    MMathVec4Transform(&result, &v, m);
    return result;
}

// Turns a homogeneous point back into an ordinary one. w must not be 0, which a perspective matrix
// gives to points level with the eye.
MVector3 DividedByW(const MVector4& v) {
    return v.XYZ() / v.w;
}

template <class Out, class In, class Single, class... Arguments>
Out* ForArray(Single single, Out* out, unsigned outStride, const In* in, unsigned inStride, unsigned count,
              Arguments... arguments) {
    // Strides are in bytes and are turned into whole elements, so they must be multiples of the
    // element size. For a 12-byte element a stride of 24 steps over every second one.
    const size_t outStep = outStride / sizeof(Out), inStep = inStride / sizeof(In);
    // A count of 0 writes nothing. The trailing arguments are the same for every element.
    for (size_t i = 0; i < count; ++i) single(out + i * outStep, in + i * inStep, arguments...);
    return out;
}

// The scalar triple product, equal to the determinant of the matrix with the rows u, v and w.
float Determinant3(const MVector3& u, const MVector3& v, const MVector3& w) {
    return u | (v ^ w);
}

}  // namespace

// ---- 2-vectors

SVector2* MMathVec2Normalize(SVector2* out, const SVector2* v) {
    return Store(out, Normalized(*v));
}

SVector2* MMathVec2Hermite(SVector2* out, const SVector2* p1, const SVector2* t1, const SVector2* p2,
                           const SVector2* t2, float s) {
    return Store(out, Hermite(*p1, *t1, *p2, *t2, s));
}

SVector2* MMathVec2CatmullRom(SVector2* out, const SVector2* p0, const SVector2* p1, const SVector2* p2,
                              const SVector2* p3, float s) {
    return Store(out, CatmullRom(*p0, *p1, *p2, *p3, s));
}

SVector2* MMathVec2BaryCentric(SVector2* out, const SVector2* p1, const SVector2* p2, const SVector2* p3, float f,
                               float g) {
    return Store(out, BaryCentric(*p1, *p2, *p3, f, g));
}

SVector4* MMathVec2Transform(SVector4* out, const SVector2* v, const SMatrix* m) {
    return Store<SVector4>(out, Transformed({v->x, v->y, 0, 1}, m));
}

SVector2* MMathVec2TransformCoord(SVector2* out, const SVector2* v, const SMatrix* m) {
    // The divide makes this correct for projective matrices as well; for an affine one w is 1 and
    // it changes nothing.
    const MVector3 point = DividedByW(Transformed({v->x, v->y, 0, 1}, m));
    return Store(out, {point.x, point.y});
}

SVector2* MMathVec2TransformNormal(SVector2* out, const SVector2* v, const SMatrix* m) {
    // The result is not normalised again, so any scaling in m also changes its length.
    const MVector4 direction = Transformed({v->x, v->y, 0, 0}, m);
    return Store(out, {direction.x, direction.y});
}

SVector4* MMathVec2TransformArray(SVector4* out, unsigned outStride, const SVector2* in, unsigned inStride,
                                  const SMatrix* m, unsigned count) {
    return ForArray(MMathVec2Transform, out, outStride, in, inStride, count, m);
}

SVector2* MMathVec2TransformCoordArray(SVector2* out, unsigned outStride, const SVector2* in, unsigned inStride,
                                       const SMatrix* m, unsigned count) {
    return ForArray(MMathVec2TransformCoord, out, outStride, in, inStride, count, m);
}

SVector2* MMathVec2TransformNormalArray(SVector2* out, unsigned outStride, const SVector2* in, unsigned inStride,
                                        const SMatrix* m, unsigned count) {
    return ForArray(MMathVec2TransformNormal, out, outStride, in, inStride, count, m);
}

// ---- 3-vectors

float MMathVec3Dot(const SVector3* u, const SVector3* v) {
    return Dot(*u, *v);
}

SVector3* MMathVec3Cross(SVector3* out, const SVector3* u, const SVector3* v) {
    return Store<SVector3>(out, MVector3(*u) ^ *v);
}

SVector3* MMathVec3Subtract(SVector3* out, const SVector3* u, const SVector3* v) {
    return Store<SVector3>(out, MVector3(*u) - *v);
}

SVector3* MMathVec3Normalize(SVector3* out, const SVector3* v) {
    return Store(out, Normalized(*v));
}

SVector3* MMathVec3Hermite(SVector3* out, const SVector3* p1, const SVector3* t1, const SVector3* p2,
                           const SVector3* t2, float s) {
    return Store(out, Hermite(*p1, *t1, *p2, *t2, s));
}

SVector3* MMathVec3CatmullRom(SVector3* out, const SVector3* p0, const SVector3* p1, const SVector3* p2,
                              const SVector3* p3, float s) {
    return Store(out, CatmullRom(*p0, *p1, *p2, *p3, s));
}

SVector3* MMathVec3BaryCentric(SVector3* out, const SVector3* p1, const SVector3* p2, const SVector3* p3, float f,
                               float g) {
    return Store(out, BaryCentric(*p1, *p2, *p3, f, g));
}

SVector4* MMathVec3Transform(SVector4* out, const SVector3* v, const SMatrix* m) {
    return Store<SVector4>(out, Transformed(MVector4(*v, 1), m));
}

SVector3* MMathVec3TransformCoord(SVector3* out, const SVector3* v, const SMatrix* m) {
    return Store<SVector3>(out, DividedByW(Transformed(MVector4(*v, 1), m)));
}

// To keep a surface normal perpendicular under uneven scaling, m has to be the inverse transpose
// of the matrix that moves the points.
SVector3* MMathVec3TransformNormal(SVector3* out, const SVector3* v, const SMatrix* m) {
    return Store<SVector3>(out, Transformed(MVector4(*v, 0), m).XYZ());
}

SVector3* MMathVec3Project(SVector3* out, const SVector3* v, const SViewport* viewport, const SMatrix* projection,
                           const SMatrix* view, const SMatrix* world) {
    // The innermost call acts first, so the order is world, view, projection, the reverse of the
    // parameter list. The one divide by w comes after all three.
    const MVector3 device = DividedByW(Transformed(Transformed(Transformed(MVector4(*v, 1), world), view), projection));
    // Device x and y run from -1 to 1 across the viewport, and y is flipped because screen rows
    // count downwards. With X = 0 and Width = 800, a device x of 0.5 lands on 0.75 * 800 = 600.
    // Device z is taken as 0 to 1 and spread over MinZ to MaxZ.
    return Store(out, {float(viewport->X) + (0.5f + 0.5f * device.x) * float(viewport->Width),
                       float(viewport->Y) + (0.5f - 0.5f * device.y) * float(viewport->Height),
                       viewport->MinZ + device.z * (viewport->MaxZ - viewport->MinZ)});
}

SVector3* MMathVec3Unproject(SVector3* out, const SVector3* v, const SViewport* viewport, const SMatrix* projection,
                             const SMatrix* view, const SMatrix* world) {
    SMatrix toDevice, toObject;
    // toObject first serves as scratch space for world * view. The inverse of the full product
    // then replaces it, so that one matrix undoes all three transforms.
    MMathMatrixMultiply(&toObject, world, view);
    MMathMatrixMultiply(&toDevice, &toObject, projection);
    MMathMatrixInverse(&toObject, nullptr, &toDevice);
    // The viewport mapping of MMathVec3Project solved for the device coordinates: 600 in a width
    // of 800 gives 2 * (0.75 - 0.5) = 0.5. Width, Height and the depth range are divisors and must
    // not be 0.
    const SVector3 device{2 * ((v->x - float(viewport->X)) / float(viewport->Width) - 0.5f),
                          2 * (0.5f - (v->y - float(viewport->Y)) / float(viewport->Height)),
                          (v->z - viewport->MinZ) / (viewport->MaxZ - viewport->MinZ)};
    // The divide by w is needed on the way back too, since the inverse of a perspective matrix
    // does not keep w at 1.
    return MMathVec3TransformCoord(out, &device, &toObject);
}

SVector4* MMathVec3TransformArray(SVector4* out, unsigned outStride, const SVector3* in, unsigned inStride,
                                  const SMatrix* m, unsigned count) {
    return ForArray(MMathVec3Transform, out, outStride, in, inStride, count, m);
}

SVector3* MMathVec3TransformCoordArray(SVector3* out, unsigned outStride, const SVector3* in, unsigned inStride,
                                       const SMatrix* m, unsigned count) {
    return ForArray(MMathVec3TransformCoord, out, outStride, in, inStride, count, m);
}

SVector3* MMathVec3TransformNormalArray(SVector3* out, unsigned outStride, const SVector3* in, unsigned inStride,
                                        const SMatrix* m, unsigned count) {
    return ForArray(MMathVec3TransformNormal, out, outStride, in, inStride, count, m);
}

SVector3* MMathVec3ProjectArray(SVector3* out, unsigned outStride, const SVector3* in, unsigned inStride,
                                const SViewport* viewport, const SMatrix* projection, const SMatrix* view,
                                const SMatrix* world, unsigned count) {
    // ForArray passes the trailing arguments on as they stand, so they must follow the parameter
    // order of MMathVec3Project.
    return ForArray(MMathVec3Project, out, outStride, in, inStride, count, viewport, projection, view, world);
}

SVector3* MMathVec3UnprojectArray(SVector3* out, unsigned outStride, const SVector3* in, unsigned inStride,
                                  const SViewport* viewport, const SMatrix* projection, const SMatrix* view,
                                  const SMatrix* world, unsigned count) {
    return ForArray(MMathVec3Unproject, out, outStride, in, inStride, count, viewport, projection, view, world);
}

// ---- 4-vectors

SVector4* MMathVec4Cross(SVector4* out, const SVector4* u, const SVector4* v, const SVector4* w) {
    // Each component is the determinant of what remains of u, v and w without that component's
    // column, with alternating signs. The result is perpendicular to all three, and zero if they
    // are linearly dependent. The y, z and w unit vectors in that order give (1, 0, 0, 0). The
    // matrix determinant and inverse depend on this sign pattern.
    return Store(out, {Determinant3({u->y, u->z, u->w}, {v->y, v->z, v->w}, {w->y, w->z, w->w}),
                       -Determinant3({u->x, u->z, u->w}, {v->x, v->z, v->w}, {w->x, w->z, w->w}),
                       Determinant3({u->x, u->y, u->w}, {v->x, v->y, v->w}, {w->x, w->y, w->w}),
                       -Determinant3({u->x, u->y, u->z}, {v->x, v->y, v->z}, {w->x, w->y, w->z})});
}

SVector4* MMathVec4Normalize(SVector4* out, const SVector4* v) {
    return Store(out, Normalized(*v));
}

SVector4* MMathVec4Hermite(SVector4* out, const SVector4* p1, const SVector4* t1, const SVector4* p2,
                           const SVector4* t2, float s) {
    return Store(out, Hermite(*p1, *t1, *p2, *t2, s));
}

SVector4* MMathVec4CatmullRom(SVector4* out, const SVector4* p0, const SVector4* p1, const SVector4* p2,
                              const SVector4* p3, float s) {
    return Store(out, CatmullRom(*p0, *p1, *p2, *p3, s));
}

SVector4* MMathVec4BaryCentric(SVector4* out, const SVector4* p1, const SVector4* p2, const SVector4* p3, float f,
                               float g) {
    return Store(out, BaryCentric(*p1, *p2, *p3, f, g));
}

SVector4* MMathVec4TransformArray(SVector4* out, unsigned outStride, const SVector4* in, unsigned inStride,
                                  const SMatrix* m, unsigned count) {
    return ForArray(MMathVec4Transform, out, outStride, in, inStride, count, m);
}

// ---- Planes

SVector4* MMathPlaneNormalize(SVector4* out, const SVector4* plane) {
    // All four values are divided by the length of the normal alone, so the plane stays where it
    // is and its dot product with a point (w = 1) becomes a true distance. (0, 2, 0, -4) becomes
    // (0, 1, 0, -2). The normal must not be zero.
    return Store(out, Divided(*plane, MVector4(*plane).XYZ().Size()));
}

SVector3* MMathPlaneIntersectLine(SVector3* out, const SVector4* plane, const SVector3* p1, const SVector3* p2) {
    const MVector3 normal = MVector4(*plane).XYZ();
    const MVector3 start = *p1, direction = MVector3(*p2) - start;
    const float approach = normal | direction;
    // The line runs parallel to the plane, or within it, and there is no single point to return;
    // `out` stays unchanged. Neither vector is normalised, so a very short normal or a tiny gap
    // between p1 and p2 can also end here.
    if (std::abs(approach) < kMathEpsilon) return nullptr;
    // The line is endless, so the point may lie outside the stretch from p1 to p2. For the plane
    // (0, 1, 0, -1) with p1 at y = 3 and p2 at y = 2 the quotient is (3 - 1) / -1 = -2, which
    // gives y = 3 - 2 = 1.
    return Store<SVector3>(out, start - direction * (((normal | start) + plane->w) / approach));
}

// The last value is chosen so that the plane equation gives 0 at `point`. The normal is stored as
// given, so distances measured with this plane are true ones when it has unit length.
SVector4* MMathPlaneFromPointNormal(SVector4* out, const SVector3* point, const SVector3* normal) {
    return Store(out, {normal->x, normal->y, normal->z, -Dot(*normal, *point)});
}

SVector4* MMathPlaneFromPoints(SVector4* out, const SVector3* p1, const SVector3* p2, const SVector3* p3) {
    // The order of the points decides which way the normal faces: (0, 0, 0), (1, 0, 0), (0, 1, 0)
    // gives +z, and swapping two of them gives -z. Three points on one line define no plane.
    const MVector3 normal = Normalized((MVector3(*p2) - *p1) ^ (MVector3(*p3) - *p1));
    return MMathPlaneFromPointNormal(out, p1, &normal);
}

// Multiplies by m as it stands. To carry a plane along with points moved by some matrix, pass the
// inverse transpose of that matrix.
SVector4* MMathPlaneTransform(SVector4* out, const SVector4* plane, const SMatrix* m) {
    return MMathVec4Transform(out, plane, m);
}

SVector4* MMathPlaneTransformArray(SVector4* out, unsigned outStride, const SVector4* in, unsigned inStride,
                                   const SMatrix* m, unsigned count) {
    return ForArray(MMathPlaneTransform, out, outStride, in, inStride, count, m);
}

// ---- Colours and optics

namespace {

// Scales each channel's distance from `grey`: a factor of 0 gives plain grey, 1 changes nothing,
// and more than 1 exaggerates. Results are not clamped: with grey 0.5 and factor 3, a channel of
// 0.9 becomes 1.7. Alpha is passed through.
SColor SpreadAround(float grey, const SColor& color, float factor) {
    const auto spread = [=](float channel) { return grey + factor * (channel - grey); };
    return {spread(color.r), spread(color.g), spread(color.b), color.a};
}

}  // namespace

SColor* MMathColorAdjustSaturation(SColor* out, const SColor* color, float saturation) {
    // The weights add up to 1, so a grey colour is its own luminance and stays as it is whatever
    // the saturation.
    constexpr SVector3 kLuminance{0.2125f, 0.7154f, 0.0721f};
    return Store(out, SpreadAround(Dot(kLuminance, {color->r, color->g, color->b}), *color, saturation));
}

SColor* MMathColorAdjustContrast(SColor* out, const SColor* color, float contrast) {
    constexpr float kMidGrey = 0.5f;
    return Store(out, SpreadAround(kMidGrey, *color, contrast));
}

// The reflected share of unpolarised light, as the mean of a * a and a * a * b * b for the two
// polarisations. Looking straight on, with c = 1 and an index of 1.5, g is 1.5, a is 0.2 and b is
// 1, which gives 0.04.
float MMathFresnelTerm(float cosIncidence, float refractionIndex) {
    const float c = cosIncidence;
    // The root is real when the squares of index and cosine add up to at least 1, which any index
    // from 1 upwards ensures.
    const float g = std::sqrt(refractionIndex * refractionIndex + c * c - 1);
    const float a = (g - c) / (g + c);
    const float b = (c * (g + c) - 1) / (c * (g - c) + 1);
    return 0.5f * a * a * (1 + b * b);
}

}  // namespace Fennibar
