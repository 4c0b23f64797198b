#include <GLES2/gl2.h>

#include <vector>

#include "bench/support/Allocations.h"
#include "bench/support/Yardstick.h"
#include "render/RSI.h"
#include "support/draw/DrawDevice.h"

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
    PlainGL(const float* transform, GLuint texture) : mTransform(transform), mTexture(texture) {
        Attach(GL_VERTEX_SHADER,
               "uniform mat4 m; attribute vec4 p, c; attribute vec2 t; varying vec4 color; varying vec2 uv;"
               "void main() { gl_Position = m * p; color = c.bgra; uv = t; }");
        Attach(GL_FRAGMENT_SHADER,
               "precision mediump float; uniform sampler2D s; varying vec4 color; varying vec2 uv;"
               "void main() { gl_FragColor = texture2D(s, uv) * color; }");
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
        Bind(rects.size() * 6);
        VERTEX_PCT* quad = mVertices.data();
        for (const FRECT& r : rects) {
            WriteCorners(quad, r);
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
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        SetMatrixAndArrays();
    }

    void SetMatrixAndArrays() const {
        glUniformMatrix4fv(mMatrixLocation, 1, GL_FALSE, mTransform);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(VERTEX_PCT), &mVertices[0].x);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(VERTEX_PCT), &mVertices[0].color);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(VERTEX_PCT), &mVertices[0].u);
        for (GLuint i = 0; i < kAttributeCount; ++i) glEnableVertexAttribArray(i);
    }

    static void DisableArrays() {
        for (GLuint i = 0; i < kAttributeCount; ++i) glDisableVertexAttribArray(i);
    }

    static void Unbind() {
        DisableArrays();
        Fennibar::RSIResetAllState();
    }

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
    const int picture = device.LoadPicture(Frame(4, 4, kRed).Fill({0, 0, 2, 2}, kGreen));
    const std::vector<FRECT> rects = SmallRectangles(count);
    PlainGL plain(renderer.GetViewProjection().Data(), renderer.GetPictureRenderName(picture));

    const auto drawOurs = [&] {
        ours(renderer, picture, rects);
        glFinish();
    };
    const auto drawPlain = [&] {
        (plain.*yardstick)(rects);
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
    state.counters["allocations"] = static_cast<double>(CountAllocations(drawOurs));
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

}  // namespace
