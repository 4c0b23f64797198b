/*
 * Draws an object's pictures through a grid of vertices that swing with a sine wave. Update
 * advances the phase; Render then has BuildMesh lay a grid over each picture, shifted by Swing and
 * Displacement, and draws it before the shared buffers are filled again. Where CanUseMesh refuses,
 * the pictures are drawn as plain rectangles.
 */
#include "world/map/Distort.h"

#include <cmath>

#include "draw/Renderer.h"
#include "engine/EngineBase.h"
#include "engine/settings/ConfigManager.h"
#include "engine/settings/SystemResourceManager.h"
#include "world/map/Coordinates.h"
#include "world/map/MapResources.h"
#include "world/map/format/Grid.h"

namespace Zandrel {
namespace {

constexpr float kTurn = 6.2831855f;
/// How far the waves may carry the picture beyond its rectangle.
constexpr int kSwingMargin = 50;
// Times of the game day.
constexpr unsigned kDawn = 750'000;
constexpr unsigned kDusk = 6'750'000;

float CurveAt(const std::vector<FPOINT>& curve, float x) {
    if (curve.empty()) return 0;
    // The search stops short of the last point, so the result can be dereferenced even when no
    // point lies at or after x.
    const auto after = std::find_if(curve.begin(), curve.end() - 1, [&](const FPOINT& point) { return point.x >= x; });
    // Two points with the same x would otherwise divide by zero.
    if (after == curve.begin() || after->x == after[-1].x) return after->y;
    const FPOINT& before = after[-1];
    return before.y + (after->y - before.y) * (x - before.x) / (after->x - before.x);
}

/// From the swings of a vertex's column and of its row.
FPOINT Displacement(int kind, float byColumn, float byRow) {
    switch (kind) {
        case 0: return {0, byColumn};
        case 1: return {byColumn, byColumn};
        case 2: return {byRow, 0};
        case 3: return {byRow, byRow};
        default: return {byRow, byColumn};
    }
}

}  // namespace

void DistortBase::Update(float seconds) {
    // The elapsed share of a period becomes the same share of a turn: 0.5 s of a 2 s period adds a
    // quarter. A period of 0 leaves the wave standing.
    if (mWave.period != 0) mWave.phase += kTurn * seconds / mWave.period;
    // Drops whole turns, which the sine does not notice, so that the float keeps its precision
    // over a long run.
    mWave.phase -= kTurn * std::trunc(mWave.phase / kTurn);
}

// Needs at least one picture, which Render checks first. Without support for other texture sizes,
// the right and bottom of the last picture must both be powers of two.
bool DistortBase::CanUseMesh() const {
    const SystemResourceManager* const system = mEngine->GetSystemResourceManager();
    const ConfigManager* const config = mEngine->GetConfigManager();
    const CRECT& last = pictures.back().rect;
    return (!system || system->IsTextureCapsNoPow2() || (IsPower2(last.right) && IsPower2(last.bottom))) &&
           (!config || config->IsEnableLinkedObjs());
}

bool DistortBase::NeedsLights() const {
    const ConfigManager* const config = mEngine->GetConfigManager();
    const unsigned time = mEngine->GetGameTime();
    return lights.size() == pictures.size() && (time < kDawn || time > kDusk) &&
           (!config || config->IsRenderNightEffectByShader());
}

CPOINT DistortBase::GetOffset() const {
    return mRect.LeftTop() - mEngine->GetViewport().LeftTop();
}

// The curve gives the amplitude in cells by relative position: cell 8 of 16 reads it at 0.5, and a
// value of 0.25 swings 4 pixels. The wave's factor is the phase shift from one cell to the next.
float DistortBase::Swing(int cell, int cellCount) const {
    const auto position = static_cast<float>(cell);
    const float amplitude = CurveAt(mWave.curve, std::min(1.0f, position / static_cast<float>(std::max(cellCount, 1))));
    return amplitude * kCellSize * std::sin(mWave.phase + position * mWave.factor);
}

DistortBase::Mesh DistortBase::BuildMesh(const CRECT& piece, QVCOLOR color) const {
    const CRECT& last = pictures.back().rect;
    const CPOINT cellCount{CeilDiv(last.right, kCellSize), CeilDiv(last.bottom, kCellSize)};
    // Cells are numbered across the whole object, so adjoining pieces swing alike at their common
    // edge: a piece 256 wide ends on cell 16, where its right neighbour begins.
    const CPOINT firstCell{CeilDiv(piece.left, kCellSize), CeilDiv(piece.top, kCellSize)};
    // The cells stretch to fill the piece: 100 pixels make 6 columns of about 16.7. The upper
    // limit also keeps the vertices and indices within the static arrays.
    const int columns = std::clamp(piece.Width() / kCellSize, 1, kMaxCells);
    const int rows = std::clamp(piece.Height() / kCellSize, 1, kMaxCells);
    const FRECT area = (piece + GetOffset()).ToFloat();
    const float scale = mEngine->GetWorldScale();

    // One more than the columns, for the vertex at the right edge. These values are the same in
    // every row, so they are computed once.
    float columnSwings[kMaxCells + 1];
    for (int x = 0; x <= columns; ++x) columnSwings[x] = Swing(firstCell.x + x, cellCount.x);

    VERTEX_PCT* vertex = s_vertexs;
    for (int y = 0; y <= rows; ++y) {
        const float rowSwing = Swing(firstCell.y + y, cellCount.y);
        const float v = static_cast<float>(y) / static_cast<float>(rows);
        for (int x = 0; x <= columns; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(columns);
            const FPOINT atRest{area.left + u * area.Width(), area.top + v * area.Height()};
            // Displaced before scaling, so the waves grow with the world. The half pixel below
            // comes off afterwards and stays half a screen pixel at any scale.
            const FPOINT point = (atRest + Displacement(mWave.kind, columnSwings[x], rowSwing)) * scale;
            *vertex++ = {point.x - 0.5f, point.y - 0.5f, 0, color, u, v};
        }
    }

    uint16_t* index = s_index;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const int top = y * (columns + 1) + x;
            const int bottom = top + columns + 1;
            // Two triangles that share a diagonal. With 2 columns, the cell at x 1, y 1 has top 4
            // and bottom 7, giving 4, 7, 8 and 8, 5, 4.
            for (const int corner : {top, bottom, bottom + 1, bottom + 1, top + 1, top}) {
                *index++ = static_cast<uint16_t>(corner);
            }
        }
    }
    return {{s_vertexs, vertex}, {s_index, index}};
}

bool DistortBase::Render(Canvas*, bool mid) {
    if (!mEngine || pictures.empty()) return false;
    Renderer& renderer = *mEngine->GetRenderer();
    const QVCOLOR color = GetDrawColor(mid);

    if (!CanUseMesh()) {
        for (const auto& [picture, rect] : pictures) {
            renderer.DrawPicture(picture->handle, Scaled((rect + GetOffset()).ToFloat(), mEngine->GetWorldScale()),
                                 color);
        }
        return false;
    }

    for (const auto& [picture, rect] : pictures) {
        // Not loaded yet; the final check then makes the answer false.
        if (picture->handle == 0) continue;
        const Mesh mesh = BuildMesh(rect, color);
        renderer.SetAlphaBlendSrcType(QVBLEND_SRCALPHA);
        renderer.SetAlphaBlendDstType(QVBLEND_INVSRCALPHA);
        renderer.SetTextureColorBlendType(QVTOP_MODULATE);
        renderer.DrawIndexVerticeBuffer(picture->handle, mesh.vertices.data(), mesh.indices.data(),
                                        static_cast<int>(mesh.vertices.size()), static_cast<int>(mesh.indices.size()));
    }
    const auto allLoaded = [](const std::vector<DistortImgInfo>& list) {
        return std::all_of(list.begin(), list.end(),
                           [](const DistortImgInfo& info) { return info.picture->handle != 0; });
    };
    return allLoaded(pictures) && (!NeedsLights() || allLoaded(lights));
}

void Distort::setPos(const CRECT& rect) {
    DistortBase::setPos(rect);
    // The first and third base points are the ends of the base line, relative to the left top. The
    // bounds grow by the swing margin so that they still cover the displaced picture: a left edge
    // at 100 becomes 50.
    mSortBase = SortBaseAt(rect.LeftTop(), mBase[0], mBase[2], Grown(rect, kSwingMargin));
}

}  // namespace Zandrel
