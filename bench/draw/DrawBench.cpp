/*
 * Measures what the renderer charges for drawing many textured rectangles, one at a time and in
 * batches. One group of benchmarks times it against hand-written OpenGL ES, after checking that
 * both produce the same frame. The other group times only the handing over of 5,000 sprites and
 * sets it against figures printed by a LÖVE script. A DrawDevice has to exist before anything
 * touches GL, and raw GL drawing ends with a reset of the render system's state before the
 * renderer is used again.
 */
#include <GLES2/gl2.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/Allocations.h"
#include "bench/support/Love.h"
#include "bench/support/Yardstick.h"
#include "render/RSI.h"
#include "support/draw/DrawDevice.h"
#include "support/platform/Paths.h"

using namespace Zandrel;

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;

/// Small rectangles, so that the software rasteriser hides as little as possible of what a draw costs.
std::vector<FRECT> SmallRectangles(int count) {
    std::vector<FRECT> rects;
    for (int i = 0; i < count; ++i) rects.push_back((CRECT(0, 0, 4, 4) + CPOINT(i % 100 * 12, i / 100 * 12)).ToFloat());
    return rects;
}

/// The same draws written straight against OpenGL ES.
class PlainGL {
public:
    // Needs a current GL context, because the program is created by a member initialiser before
    // this body runs. The matrix is kept as a pointer, so its storage must outlive this object.
    PlainGL(const float* transform, GLuint texture) : mTransform(transform), mTexture(texture) {
        Attach(GL_VERTEX_SHADER,
               "uniform mat4 m; attribute vec4 p, c; attribute vec2 t; varying vec4 color; varying vec2 uv;"
               "void main() { gl_Position = m * p; color = c.bgra; uv = t; }");
        Attach(GL_FRAGMENT_SHADER,
               "precision mediump float; uniform sampler2D s; varying vec4 color; varying vec2 uv;"
               "void main() { gl_FragColor = texture2D(s, uv) * color; }");
        // Attribute locations take effect only at linking, so they are bound first. The numbers
        // must match those in SetMatrixAndArrays.
        glBindAttribLocation(mProgram, 0, "p");
        glBindAttribLocation(mProgram, 1, "c");
        glBindAttribLocation(mProgram, 2, "t");
        glLinkProgram(mProgram);
        mMatrixLocation = glGetUniformLocation(mProgram, "m");
    }

    /// All state is set once, which only a loop that knows all its draws can do.
    void DrawEach(const std::vector<FRECT>& rects) {
        Bind(4);
        for (const FRECT& r : rects) {
            // The arrays live in client memory, which GL reads during glDrawArrays, so the same
            // four vertices can be rewritten for the next rectangle.
            WriteCorners(mVertices.data(), r);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        Unbind();
    }

    /// Each draw sets its matrix and its vertex arrays and switches the arrays off again, as the render system's do.
    void DrawEachByItself(const std::vector<FRECT>& rects) {
        Bind(4);
        for (const FRECT& r : rects) {
            WriteCorners(mVertices.data(), r);
            SetMatrixAndArrays();
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            DisableArrays();
        }
        Unbind();
    }

    void DrawBatch(const std::vector<FRECT>& rects) {
        // Sizes the array before the pointer below is taken. The list must not be empty, since
        // Bind takes the address of the first vertex.
        Bind(rects.size() * 6);
        VERTEX_PCT* quad = mVertices.data();
        for (const FRECT& r : rects) {
            WriteCorners(quad, r);
            // Two triangles need six vertices, so corners 1 and 2 are repeated: the first triangle
            // uses 0, 1, 2 and the second 3, 1, 2.
            quad[4] = quad[1];
            quad[5] = quad[2];
            quad += 6;
        }
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mVertices.size()));
        Unbind();
    }

private:
    static constexpr GLuint kAttributeCount = 3;

    void Attach(GLenum kind, const char* source) const {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(mProgram, shader);
    }

    void Bind(size_t vertexCount) {
        mVertices.resize(vertexCount);
        glUseProgram(mProgram);
        glBindTexture(GL_TEXTURE_2D, mTexture);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
        // With no buffer bound, GL takes the attribute pointers as memory addresses and not as
        // offsets into a buffer. The resize above also has to come first, because it may move the
        // vertices they point to.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        SetMatrixAndArrays();
    }

    void SetMatrixAndArrays() const {
        glUniformMatrix4fv(mMatrixLocation, 1, GL_FALSE, mTransform);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(VERTEX_PCT), &mVertices[0].x);
        // GL_TRUE scales the colour bytes from 0..255 to 0..1. The shader's c.bgra then swaps the
        // first and third byte.
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(VERTEX_PCT), &mVertices[0].color);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(VERTEX_PCT), &mVertices[0].u);
        for (GLuint i = 0; i < kAttributeCount; ++i) glEnableVertexAttribArray(i);
    }

    static void DisableArrays() {
        for (GLuint i = 0; i < kAttributeCount; ++i) glDisableVertexAttribArray(i);
    }

    // The calls above change GL state without going through the render system, so its state is
    // reset before the renderer draws again. This reset is part of the yardstick's time.
    static void Unbind() {
        DisableArrays();
        Fennibar::RSIResetAllState();
    }

    // Top left, top right, bottom left, bottom right is the order a triangle strip needs;
    // DrawBatch relies on it too when it repeats corners 1 and 2.
    static void WriteCorners(VERTEX_PCT* out, const FRECT& r) {
        out[0] = {r.left, r.top, Renderer::Z, 0xFFFFFFFF, 0, 0};
        out[1] = {r.right, r.top, Renderer::Z, 0xFFFFFFFF, 1, 0};
        out[2] = {r.left, r.bottom, Renderer::Z, 0xFFFFFFFF, 0, 1};
        out[3] = {r.right, r.bottom, Renderer::Z, 0xFFFFFFFF, 1, 1};
    }

    const float* mTransform;
    GLuint mTexture;
    GLuint mProgram = glCreateProgram();
    GLint mMatrixLocation = -1;
    std::vector<VERTEX_PCT> mVertices;
};

using PlainDraw = void (PlainGL::*)(const std::vector<FRECT>&);

/// Times the two ways of drawing the rectangles, once it has seen that they give the same picture.
template <class Ours>
void CompareDraws(benchmark::State& state, int count, Ours ours, PlainDraw yardstick) {
    DrawDevice device(kScreenWidth, kScreenHeight);
    MRenderer& renderer = device.Renderer();
    // One quarter of the picture is green, so a flipped or wrongly mapped texture shows up in the
    // frame comparison. At 4 x 4 it matches the size of the rectangles.
    const int picture = device.LoadPicture(Frame(4, 4, kRed).Fill({0, 0, 2, 2}, kGreen));
    const std::vector<FRECT> rects = SmallRectangles(count);
    PlainGL plain(renderer.GetViewProjection().Data(), renderer.GetPictureRenderName(picture));

    const auto drawOurs = [&] {
        ours(renderer, picture, rects);
        renderer.End();  // hands over what it held back
        glFinish();
    };
    const auto drawPlain = [&] {
        (plain.*yardstick)(rects);
        // Waits for GL to finish, as drawOurs does, so that queued work is charged to the side
        // that issued it.
        glFinish();
    };
    const auto frameOf = [&](auto draw) {
        renderer.Begin(0);
        draw();
        return device.Screen();
    };
    const Frame ourFrame = frameOf(drawOurs);
    if (ourFrame != frameOf(drawPlain)) return state.SkipWithError("the two draw different frames");

    CompareWithYardstick(state, drawOurs, drawPlain);
    // Counted on an extra run after the timed ones, so buffers that grow on first use do not
    // inflate the figure.
    state.counters["allocations"] = static_cast<double>(AllocationsOf(drawOurs));
}

void DrawPicture1000Times(benchmark::State& state, PlainDraw yardstick) {
    const auto ours = [](Renderer& renderer, int picture, const std::vector<FRECT>& rects) {
        for (const FRECT& rect : rects) renderer.DrawPicture(picture, rect, 0xFFFFFFFF);
    };
    CompareDraws(state, 1000, ours, yardstick);
}
BENCHMARK_CAPTURE(DrawPicture1000Times, AgainstTheSameCalls, &PlainGL::DrawEachByItself);
BENCHMARK_CAPTURE(DrawPicture1000Times, AgainstStateSetOnce, &PlainGL::DrawEach);

void DrawBatchOf5000(benchmark::State& state) {
    const auto ours = [](Renderer& renderer, int picture, const std::vector<FRECT>& rects) {
        renderer.DrawBatchPicture(
            {.handle = picture, .pRect = rects.data(), .rectCount = static_cast<int>(rects.size())});
    };
    CompareDraws(state, 5000, ours, &PlainGL::DrawBatch);
}
BENCHMARK(DrawBatchOf5000);

// ---- Against LÖVE, whose script in love/ draws the same sprites in a virtual X display on the same software GL.

constexpr int kSprites = 5000;

FRECT SpriteRect(int i) {
    // The moduli leave room for the sprite's 32 pixels, so none crosses an edge: number 20 lands
    // at (692, 532). The script must use the same positions for the comparison to hold.
    return (CRECT(0, 0, 32, 32) + CPOINT(i * 97 % (kScreenWidth - 32), i * 61 % (kScreenHeight - 32))).ToFloat();
}

struct Submission {
    double seconds = 0;  ///< The median that the main thread took to hand a frame's sprites over.
    double draws = 0;    ///< The GL draws that they took.
};

/// What the script printed, or nothing when LÖVE or the virtual display is missing or it failed.
std::optional<Submission> RunLoveDraws(const char* mode) {
    const auto figures = RunLove(SourcePath("bench/draw/love"), mode);
    if (!figures || !figures->contains("seconds") || !figures->contains("draws")) return std::nullopt;
    return Submission{figures->at("seconds"), figures->at("draws")};
}

/// The median of handing 5,000 sprites of one 32 x 32 picture over, each frame finished before the next begins.
template <class Submit>
Submission SubmitOurs(benchmark::State& state, Submit submit) {
    DrawDevice device(kScreenWidth, kScreenHeight);
    MRenderer& renderer = device.Renderer();
    Frame pattern(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            pattern.Fill({x, y, x + 1, y + 1}, Rgba{uint8_t(x * 8), uint8_t(y * 8), uint8_t((x + y) % 2 * 255)});
    }
    const int picture = device.LoadPicture(pattern);
    std::vector<FRECT> rects;
    for (int i = 0; i < kSprites; ++i) rects.push_back(SpriteRect(i));

    Submission figures;
    std::vector<double> times;
    for (auto _ : state) {
        renderer.Begin(0);
        // The draw counter runs on across frames, so the frame's own draws are the difference.
        // Each iteration overwrites the figure, and the last frame's count is returned.
        const uint32_t drawsBefore = Fennibar::gSAppStats.mDrawCallCount;
        const auto start = std::chrono::steady_clock::now();
        submit(renderer, picture, rects);
        renderer.End();
        // The clock stops before glFinish, so rasterising is left out of the time. The wait still
        // follows in each iteration, so that unfinished work from one frame does not slow the next
        // submission.
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        figures.draws = Fennibar::gSAppStats.mDrawCallCount - drawsBefore;
        glFinish();
    }
    // A median keeps a slow first frame or a stray interruption from shifting the result.
    figures.seconds = BenchDetail::Median(times);
    return figures;
}

template <class Submit>
void CompareWithLove(benchmark::State& state, const char* mode, Submit submit) {
    const Submission ours = SubmitOurs(state, submit);
    const std::optional<Submission> love = RunLoveDraws(mode);
    if (!love) return state.SkipWithError("LÖVE did not run: love and xvfb-run are among the benchmark packages");
    state.counters["ours_s"] = ours.seconds;
    state.counters["ours_draws"] = ours.draws;
    state.counters["love_s"] = love->seconds;
    state.counters["love_draws"] = love->draws;
    // Below 1 means that our hand-over is quicker: 2 ms against 4 ms gives 0.5. The library's own
    // time column also covers glFinish, so the counters are the figures to compare.
    state.counters["cost"] = ours.seconds / love->seconds;
}

void DrawPicture5000TimesAgainstLove(benchmark::State& state) {
    CompareWithLove(state, "draw", [](Renderer& renderer, int picture, const std::vector<FRECT>& rects) {
        for (const FRECT& rect : rects) renderer.DrawPicture(picture, rect, 0xFFFFFFFF);
    });
}
// The count is fixed, so the median rests on the same number of frames each time, and an odd 61
// has a true middle value.
BENCHMARK(DrawPicture5000TimesAgainstLove)->Iterations(61)->UseRealTime()->Unit(benchmark::kMillisecond);

void DrawBatchOf5000AgainstLoveSpriteBatch(benchmark::State& state) {
    CompareWithLove(state, "batch", [](Renderer& renderer, int picture, const std::vector<FRECT>& rects) {
        renderer.DrawBatchPicture(
            {.handle = picture, .pRect = rects.data(), .rectCount = static_cast<int>(rects.size())});
    });
}
BENCHMARK(DrawBatchOf5000AgainstLoveSpriteBatch)->Iterations(61)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
