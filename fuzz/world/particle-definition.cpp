/*
 * Parses the input as a particle definition and plays it for eight frames, as a shape system or a
 * general one, whichever the definition asks for. The bytes give the definition and their count
 * gives the caller's options: a length of 14 sets cycle, the line emitter and the line fields,
 * while 16 sets none of these.
 */
#include <cstdlib>

#include "pfs/XBuffer.h"
#include "support/world/QuadRecorder.h"
#include "world/particles/CGeneralParticleSystem.h"
#include "world/particles/CSpecialParticleSystem.h"

using namespace Zandrel;

namespace {

/// Keeps each run short; the pool's own limit has a test.
constexpr int kSmallPool = 24;

// Takes the change by value, so the spin angle set in frame 6 lasts through frame 7 and does not
// reach the caller's copy.
void Play(CParticleSystem& system, PSModifyParam change) {
    for (int frame = 0; frame < 8; ++frame) {
        const CRECT viewport = CRECT(0, 0, 800, 600) + CPOINT(frame, 0);
        if (frame == 6) change.m_fEmitterSpinAngle = 1;
        system.SetViewport(viewport);
        system.Modify(change, viewport);
        // One long step among short ones, 3.05 in all over the eight frames.
        system.Update(frame == 3 ? 2.0f : 0.15f);
        system.Render(true);
    }
}

}  // namespace

/// Plays whatever loads. The input's length chooses what the caller asks for.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    [[maybe_unused]] static const bool tables = (InitStaticVar(), true);
    // The same seed in each run, so an input replays with the same numbers from the drand48
    // family.
    srand48(1);
    const XHardRef<PSL> psl(new PSL);
    if (!psl->Parse(XBuffer(data, static_cast<unsigned>(size)))) return 0;
    psl->nSysMaxParticles = std::min(psl->nSysMaxParticles, kSmallPool);

    PSParameter parameter;
    parameter.cycle = size & 2;
    parameter.m_bModifyLineEmitter = size & 4;
    // A reference into parameter: what is set below reaches the system's constructor as well as
    // Play.
    PSModifyParam& change = parameter.m_psModifyParam;
    if (size & 8) {
        change.m_fLineLength = change.m_fRctWidth = change.m_fRctHeight = 50;
        change.m_blockLines = {{{-50, 10}, {50, 10}}};
        change.m_reflectLines = {{{5, -50}, {20, 50}}};
    }

    QuadRecorder renderer;
    if (psl->IsShapeSystem()) {
        CSpecialParticleSystem system("fuzz", psl, parameter, {}, renderer);
        system.SetShapePsVertexs({{{{0, 0}, {1, 0}, {0, 1}}, {0.5f, 0.5f}}, {}});
        system.SetShapePsTexture(1, 1, 1);
        Play(system, change);
        return 0;
    }
    CGeneralParticleSystem system("fuzz", psl, parameter, {}, renderer);
    // Zero to four points, all at the same place.
    std::vector<POINT> path(size % 5, {10, 20});
    TransformPoint(path, psl->fPathZoom, psl->fPathSpin, psl->nPathMirrorType);
    system.SetPathVector(path);
    const XHardRef<PSPICHANDLESTRUCT> picture(new PSPICHANDLESTRUCT(renderer));
    system.SetTextures({XHardRef(new PSTEXTUREINFOSTRUCT{picture, 16, 16, 2, 2, size & 16 ? 1 : 3}), {}});
    Play(system, change);
    return 0;
}
