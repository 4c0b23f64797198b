/*
 * Measures what it costs to apply a render pass and a texture that are already in place. The
 * shaders and the material are written to a mounted root and loaded from there, then applied once
 * to reach the steady state. Allocations and GL calls are counted next, and last the time is
 * compared with bare GL calls.
 */
#include <GLES2/gl2.h>

#include "bench/support/Allocations.h"
#include "bench/support/Yardstick.h"
#include "render/materials/Material.h"
#include "render/textures/MImageTexture.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/GLCalls.h"
#include "support/render/HeadlessGL.h"
#include "support/render/Quad.h"

namespace Fennibar {
namespace {

// Both counters are totals over this many repeats, so even a single call or allocation among them
// shows.
constexpr int kRepeats = 1000;

/// Applies one pass and texture over and over. The yardstick is a renderer that remembers nothing and tells GL each
/// time. "gl_calls" and "allocations" should be 0.
void ApplyUnchangedPass(benchmark::State& state) {
    // Declared first and so destroyed last, after the texture and the sampler have let go of their
    // references.
    const RenderDevice device(16, 16);
    const MountedRoot root;
    root.Write("/q.vs", kQuadVertexShader);
    root.Write("/q.ps", kTexturedPixelShader);
    root.Write("/m.xml", R"(<Material><Pass vs="/q.vs" ps="/q.ps"/></Material>)");
    RenderPass& pass = *MaterialManager::GetInstance()->GetMaterial("/m.xml")->GetRenderPass(0);
    const MTexturePtr texture = MakeSafeRefCounted<MImageTexture>(
        "white", PreDecodedImage(1, 1, EF_RGBA8, std::array{kWhite}), false, 1.0f, nullptr);
    const RSISamplerStatePtr sampler = GetPooledState(sSamplerDefaultClamp);

    const auto apply = [&] {
        for (int i = 0; i < kRepeats; ++i) {
            pass.Apply();
            pass.SetTexParameter(1, texture, sampler);
        }
    };
    // The first round may have to change GL's state. Left out, its calls would be counted as if
    // they recurred.
    apply();
    {
        GLCalls calls;
        state.counters["allocations"] = static_cast<double>(AllocationsOf(apply));
        state.counters["gl_calls"] = static_cast<double>(calls.Take().size());
    }

    // The yardstick uses the program that the pass has just made current, so this query must
    // follow apply().
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    const GLuint textureName = texture->GetTextureRSIPtr()->GetNativeName();
    CompareWithYardstick(state, apply, [&] {
        for (int i = 0; i < kRepeats; ++i) {
            // Eight calls a repeat, 8000 in a run.
            glEnable(GL_BLEND);
            glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glUseProgram(static_cast<GLuint>(program));
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, textureName);
        }
    });
}
BENCHMARK(ApplyUnchangedPass);

}  // namespace
}  // namespace Fennibar
