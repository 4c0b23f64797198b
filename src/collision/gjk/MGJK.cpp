/*
 * Keeps a simplex of difference points and finds its point nearest the origin. AddVertex puts a
 * point in a free slot and computes determinants for the candidate set mX, while mS stays the old
 * simplex until a reduction picks a subset. The determinants then serve as weights, both for the
 * nearest point and for the witness points on the two shapes.
 */
#include "collision/gjk/MGJK.h"

#include <cmath>

#include "base/log/MAssert.h"
#include "collision/shapes/ShapeMath.h"

namespace Fennibar {
namespace {

constexpr bool Contains(uint32_t set, int i) {
    return (set >> i) & 1;
}

}  // namespace

void MGJK::AddVertex(const MVector3& w) {
    MAssert(mS != kFull, "The simplex is full");
    // Takes the lowest free slot: with mS = 1011 in binary, mK is 2, mKMask is 4 and mX becomes
    // 15. A full simplex would have no slot to end the loop on.
    mK = 0;
    while (Contains(mS, static_cast<int>(mK))) ++mK;
    mKMask = 1u << mK;
    mY[mK] = w;
    mL[mK] = w.SizeSquared();
    mX = mS | mKMask;
    UpdateEdges();
    ComputeDeterminants();
}

void MGJK::AddVertex(const MVector3& w, const MVector3& p, const MVector3& q) {
    AddVertex(w);
    // Stored after the call above, which chooses the slot mK.
    mP[mK] = p;
    mQ[mK] = q;
}

void MGJK::UpdateEdges() {
    for (int i = 0; i < 4; ++i) {
        if (!Contains(mS, i)) continue;
        mE[i][mK] = mY[i] - mY[mK];
        mE[mK][i] = -mE[i][mK];
    }
}

// mD[s][i] is the unscaled weight of vertex i in the point nearest the origin on the line, plane
// or space through subset s. For y0 = (-1,0,0) and a new y1 = (3,0,0), the weights are 12 and 4,
// which give the origin. Triples build on pairs; pairs without the new vertex are still cached,
// because kept vertices never change slots.
void MGJK::ComputeDeterminants() {
    const uint32_t k = mK, K = mKMask;
    mD[K][k] = 1;
    for (int i = 0; i < 4; ++i) {
        if (!Contains(mS, i)) continue;
        const uint32_t si = 1u << i, s2 = si | K;
        mD[s2][i] = mE[k][i] | mY[k];
        mD[s2][k] = mE[i][k] | mY[i];
        for (int j = 0; j < i; ++j) {
            if (!Contains(mS, j)) continue;
            const uint32_t sj = 1u << j, s3 = sj | s2;
            mD[s3][j] = mD[s2][i] * (mE[i][j] | mY[i]) + mD[s2][k] * (mE[i][j] | mY[k]);
            mD[s3][i] = mD[sj | K][j] * (mE[j][i] | mY[j]) + mD[sj | K][k] * (mE[j][i] | mY[k]);
            mD[s3][k] = mD[sj | si][j] * (mE[j][k] | mY[j]) + mD[sj | si][i] * (mE[j][k] | mY[i]);
        }
    }
    // Each weight comes from the face opposite its vertex (14 leaves out vertex 0), so this must
    // follow the loop that fills the triples.
    if (mX == kFull) {
        mD[15][0] = mD[14][1] * (mE[1][0] | mY[1]) + mD[14][2] * (mE[1][0] | mY[2]) + mD[14][3] * (mE[1][0] | mY[3]);
        mD[15][1] = mD[13][0] * (mE[0][1] | mY[0]) + mD[13][2] * (mE[0][1] | mY[2]) + mD[13][3] * (mE[0][1] | mY[3]);
        mD[15][2] = mD[11][0] * (mE[0][2] | mY[0]) + mD[11][1] * (mE[0][2] | mY[1]) + mD[11][3] * (mE[0][2] | mY[3]);
        mD[15][3] = mD[7][0] * (mE[0][3] | mY[0]) + mD[7][1] * (mE[0][3] | mY[1]) + mD[7][2] * (mE[0][3] | mY[2]);
    }
}

// Valid means every weight inside s is positive and no other vertex of mX would get a positive
// weight if added.
bool MGJK::IsValid(uint32_t s) const {
    for (int i = 0; i < 4; ++i) {
        if (!Contains(mX, i)) continue;
        if (Contains(s, i)) {
            // Negated so that a weight that is not a number fails too.
            if (!(mD[s][i] > 0)) return false;
        } else if (mD[s | (1u << i)][i] > 0) {
            return false;
        }
    }
    return true;
}

bool MGJK::IsProper(uint32_t s) const {
    for (int i = 0; i < 4; ++i) {
        if (Contains(s, i) && !(mD[s][i] > 0)) return false;
    }
    return true;
}

MVector3 MGJK::ComputeVector(uint32_t s) {
    mLmax = 0;
    float sum = 0;
    MVector3 v;
    for (int i = 0; i < 4; ++i) {
        if (!Contains(s, i)) continue;
        sum += mD[s][i];
        v += mY[i] * mD[s][i];
        if (mL[i] > mLmax) mLmax = mL[i];
    }
    MAssert(sum > 0, "A simplex without volume");
    return v / sum;
}

// Counts down through the subsets of mS, always joined with the newest vertex: mS = 5 tries 5, 4
// and 1. On failure mS and v stay as they were.
bool MGJK::GetClosest(MVector3& v) {
    for (uint32_t s = mS; s != 0; --s) {
        if ((s & mS) != s) continue;
        if (IsValid(s | mKMask)) {
            mS = s | mKMask;
            v = ComputeVector(mS);
            return true;
        }
    }
    // The newest vertex alone, which the loop leaves out by stopping before zero.
    if (IsValid(mKMask)) {
        mS = mKMask;
        mLmax = mL[mK];
        v = mY[mK];
        return true;
    }
    return false;
}

bool MGJK::GetClosestOfFlat(MVector3& v) {
    if (mX != kFull) return false;
    const uint32_t older = mS;
    uint32_t best = 0, bestFace = 0;
    float bestLength = kFar;
    for (int j = 0; j < 4; ++j) {
        if (!Contains(older, j)) continue;
        // Johnson's test within the face that leaves vertex j out, over determinants of at most three vertices.
        mS = older & ~(1u << j);
        // Narrowed so that IsValid does not consult the flat tetrahedron's determinants.
        mX = mS | mKMask;
        MVector3 u;
        if (GetClosest(u) && u.SizeSquared() < bestLength) {
            bestLength = u.SizeSquared();
            best = mS;
            bestFace = mX;
        }
    }
    mS = best ? best : older;
    mX = best ? bestFace : kFull;
    if (!best) return false;
    // Computed again because the trials left mLmax at the last face tried, not the best.
    v = ComputeVector(mS);
    return true;
}

// Searches all subsets of mX, even those without the newest vertex, and asks only for positive
// weights inside the subset.
void MGJK::BackupClosest(MVector3& v) {
    float best = kFar;
    for (uint32_t s = mX; s != 0; --s) {
        if ((s & mX) != s || !IsProper(s)) continue;
        const MVector3 u = ComputeVector(s);
        const float length = static_cast<float>(std::sqrt(static_cast<double>(u.SizeSquared())));
        if (length < best) {
            mS = s;
            v = u;
            best = length;
        }
    }
}

// The weights sum to zero when the vertices are flat, as for two equal points; rounding may push
// the sum below zero.
bool MGJK::IsAffinelyDependent() const {
    float sum = 0;
    for (int i = 0; i < 4; ++i) {
        if (Contains(mX, i)) sum += mD[mX][i];
    }
    return sum <= 0;
}

// Looks in mX rather than mS, so a vertex the last reduction dropped still counts as a repeat.
bool MGJK::InSimplex(const MVector3& w) const {
    for (int i = 0; i < 4; ++i) {
        if (Contains(mX, i) && mY[i] == w) return true;
    }
    return false;
}

// The arrays need room for four entries. Slots are packed: mS = 1010 in binary writes slots 1 and
// 3 to entries 0 and 1.
int MGJK::GetSimplex(MVector3* pA, MVector3* pB, MVector3* y) const {
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        if (!Contains(mS, i)) continue;
        pA[n] = mP[i];
        pB[n] = mQ[i];
        y[n] = mY[i];
        ++n;
    }
    return n;
}

// Since each vertex is p - q, the same weights applied to the supports give points whose
// difference is the nearest point. Needs vertices added with their supports.
void MGJK::ComputePoints(MVector3& pA, MVector3& pB) const {
    float sum = 0;
    MVector3 a, b;
    for (int i = 0; i < 4; ++i) {
        if (!Contains(mS, i)) continue;
        sum += mD[mS][i];
        a += mP[i] * mD[mS][i];
        b += mQ[i] * mD[mS][i];
    }
    MAssert(sum > 0, "A simplex without volume");
    pA = a / sum;
    pB = b / sum;
}

}  // namespace Fennibar
