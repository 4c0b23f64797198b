#pragma once

#include <cstdint>

#include "base/math/MVector3.h"

namespace Fennibar {

/// The simplex of up to four points of a Minkowski difference A - B and its point nearest the origin, by Johnson's
/// distance subalgorithm with cached sub-determinants: only those of subsets with the newest vertex are computed
/// again. Lives on the stack of one query.
class MGJK {
public:
    static constexpr uint32_t kFull = 15;

    /// Adds a difference point; asserts when the simplex is full.
    void AddVertex(const MVector3& w);
    /// The same, with the support points of A and B that produced it.
    void AddVertex(const MVector3& w, const MVector3& p, const MVector3& q);

    /// Reduces the simplex to the subset nearest the origin and writes that point; false when none is valid.
    bool GetClosest(MVector3& v);
    /// The best proper subset, when GetClosest can make no progress.
    void BackupClosest(MVector3& v);
    /// For four vertices that the newest made flat, whose own determinants then say nothing: the nearest point of
    /// the tetrahedron's faces through the newest vertex, each found as GetClosest finds it; false when none is valid,
    /// and nothing changes.
    bool GetClosestOfFlat(MVector3& v);
    bool IsAffinelyDependent() const;
    /// Whether w is exactly a vertex of the simplex.
    bool InSimplex(const MVector3& w) const;
    /// Copies the supports of A, of B and the vertices, in index order; answers their count.
    int GetSimplex(MVector3* pA, MVector3* pB, MVector3* y) const;
    /// The witness points on A and on B.
    void ComputePoints(MVector3& pA, MVector3& pB) const;

    uint32_t GetSimplexMask() const { return mS; }
    float GetMaxSquaredLength() const { return mLmax; }

private:
    void UpdateEdges();
    void ComputeDeterminants();
    bool IsValid(uint32_t s) const;
    bool IsProper(uint32_t s) const;
    MVector3 ComputeVector(uint32_t s);

    MVector3 mP[4];
    MVector3 mQ[4];
    MVector3 mY[4];
    float mL[4] = {};
    float mLmax = 0;
    uint32_t mS = 0;
    uint32_t mK = 0;
    uint32_t mKMask = 0;
    uint32_t mX = 0;
    float mD[16][4] = {};
    MVector3 mE[4][4];
};

}  // namespace Fennibar
