/*
 * Implements a renderer that keeps what it is given instead of drawing it. Geometry is stored as
 * vertices with a parallel list of textures, and Quads() turns each run of six back into a
 * rectangle with its texels and colours. Drawing a buffer only adds it to the renderer's `drawn`
 * list and runs its effect. The renderer owns the textures, targets and buffers that it creates,
 * in maps keyed by their addresses.
 */
#include "support/gui/RecordingRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gui/core/support/Exceptions.h"

namespace Gui {
namespace {

constexpr size_t kQuadVertices = 6;

// Any format other than PF_RGB and PF_RGBA counts as one byte for each pixel.
size_t PixelBytes(Texture::PixelFormat format) {
    return format == Texture::PF_RGB ? 3 : format == Texture::PF_RGBA ? 4 : 1;
}

template <typename Map, typename Object>
Object& Adopt(Map& owners, std::unique_ptr<Object> object) {
    // The reference is taken before the pointer is moved into the map. The object stays where it
    // is, so its address can serve as the key by which it is destroyed later.
    Object& adopted = *object;
    owners.emplace(&adopted, std::move(object));
    return adopted;
}

/// The vertex that lies furthest in the direction (dx, dy).
const Vertex& Corner(const Vertex* quad, float dx, float dy) {
    // The reach is a dot product. For corners (0, 0), (10, 0), (0, 20) and (10, 20), the direction
    // (1, -1) gives 0, 10, -20 and -10, so the top right one wins.
    const auto reach = [=](const Vertex& vertex) { return vertex.position.x * dx + vertex.position.y * dy; };
    return *std::max_element(quad, quad + kQuadVertices, [&](auto& a, auto& b) { return reach(a) < reach(b); });
}

}  // namespace

void RecordingTexture::setSize(const Size& size) {
    mSize = size;
    // Sides below 1 are taken as 1, so an empty texture causes no division by zero.
    mTexelScaling = {1.0f / std::max(size.width, 1.0f), 1.0f / std::max(size.height, 1.0f)};
}

void RecordingTexture::loadFromFile(const String& name, const String& resourceGroup) {
    filename = name;
    group = resourceGroup;
}

void RecordingTexture::loadFromMemory(const void* data, const Size& size, PixelFormat format, bool keep) {
    // With `keep` set, the size and the pixels stay as they were.
    if (keep) return;
    setSize(size);
    pixels.assign(static_cast<size_t>(size.width * size.height) * PixelBytes(format), 0);
    if (data) updataFromMemory(data, Rect(Vector2(), size), format);
}

void RecordingTexture::updataFromMemory(const void* data, const Rect& area, PixelFormat format) {
    // Counts pixels and answers bytes. In an RGBA texture 256 wide, the pixel at x = 3 in row 2 is
    // number 515 and starts at byte 2060. The area must lie inside the texture, and the format
    // must be the one that `pixels` was filled with.
    const auto bytes = [format](float count) { return static_cast<size_t>(count) * PixelBytes(format); };
    const auto* source = static_cast<const unsigned char*>(data);
    for (float y = area.top; y < area.bottom; ++y, source += bytes(area.getWidth())) {
        std::copy_n(source, bytes(area.getWidth()), pixels.data() + bytes(y * mSize.width + area.left));
    }
}

void RecordingTexture::saveToMemory(void* buffer) {
    // The caller's buffer must have room for pixels.size() bytes.
    std::copy(pixels.begin(), pixels.end(), static_cast<unsigned char*>(buffer));
}

std::vector<RecordedQuad> RecordingBuffer::Quads() const {
    std::vector<RecordedQuad> quads;
    // Vertices left over at the end, fewer than six, are ignored. The same index serves
    // `textures`, which runs parallel to `vertices`.
    for (size_t i = 0; i + kQuadVertices <= vertices.size(); i += kQuadVertices) {
        const Vertex* quad = &vertices[i];
        // Corners are found by position, so the order of the six vertices does not matter. Texture
        // coordinates come along with their vertex, so a mirrored image shows up as texels whose
        // left is greater than their right.
        const Vertex& first = Corner(quad, -1, -1);
        const Vertex& last = Corner(quad, 1, 1);
        // Without a texture the size is empty, which makes the texels an empty rectangle at the
        // origin.
        const Size size = textures[i] ? textures[i]->getSize() : Size();
        quads.push_back({
            Rect(first.position.x, first.position.y, last.position.x, last.position.y)
                .offset({translation.x, translation.y}),
            Rect(first.tex_coords.x * size.width, first.tex_coords.y * size.height, last.tex_coords.x * size.width,
                 last.tex_coords.y * size.height),
            ColourRect(first.colour_val, Corner(quad, 1, -1).colour_val, Corner(quad, -1, 1).colour_val,
                       last.colour_val),
            textures[i],
        });
    }
    return quads;
}

void RecordingBuffer::draw() const {
    mRenderer.drawn.push_back(this);
    if (mEffect) mEffect->performPostRenderFunctions(*this);
}

void RecordingBuffer::appendGeometry(const Vertex* added, unsigned count) {
    vertices.insert(vertices.end(), added, added + count);
    textures.insert(textures.end(), count, mActiveTexture);
}

void RecordingBuffer::reset() {
    // Clearing keeps the capacity of both vectors, so refilling to the same size needs no
    // allocation. The active texture goes too and must be set again before textured geometry is
    // added; the transform, the clipping and the effect stay.
    vertices.clear();
    textures.clear();
    mActiveTexture = nullptr;
    ++mRenderer.resets;
}

unsigned RecordingBuffer::getBatchCount() const {
    // std::unique rearranges its input, so it works on a copy. Only neighbours merge: textures a,
    // a, b, a make three batches.
    auto runs = textures;
    return static_cast<unsigned>(std::unique(runs.begin(), runs.end()) - runs.begin());
}

void RecordingBuffer::setRenderEffect(RenderEffect* effect) {
    // The buffer takes ownership of the effect. Setting the one that it already holds must do
    // nothing, since reset() would delete it and keep the dangling pointer.
    if (effect != mEffect.get()) mEffect.reset(effect);
}

Vector2 RecordingBuffer::unprojectPoint(const Vector2& point) const {
    // The parent's transform is undone first, then the buffer's own: turn back about the pivot,
    // then divide by the scale, which must not be zero. With the centre at the origin, a turn of
    // 90 degrees and a scale of 2, the point (0, 10) becomes (5, 0). The translation only places
    // the centre and is not taken off the result.
    const Vector2 inParent = parent ? parent->unprojectPoint(point) : point;
    const Vector2 centre(translation.x + pivot.x, translation.y + pivot.y);
    const Vector2 d = inParent - centre;
    const float angle = rotation.z * std::numbers::pi_v<float> / 180.0f;
    const float cos = std::cos(angle);
    const float sin = std::sin(angle);
    return centre + Vector2((d.x * cos + d.y * sin) / scale.x, (d.y * cos - d.x * sin) / scale.y);
}

bool RecordingBuffer::isImageLoadFinish() const {
    // Vertices without a texture do not hold this up, and an empty buffer counts as finished.
    return std::none_of(textures.begin(), textures.end(), [](auto* texture) { return texture && texture->loading; });
}

GeometryBuffer& RecordingRenderer::createGeometryBuffer() {
    return Adopt(mBuffers, std::make_unique<RecordingBuffer>(*this));
}

void RecordingRenderer::destroyGeometryBuffer(const GeometryBuffer& buffer) {
    // The buffer must leave `drawn` before it is deleted, or the list would keep a dangling
    // pointer.
    std::erase(drawn, &buffer);
    mBuffers.erase(&buffer);
}

void RecordingRenderer::destroyAllGeometryBuffers() {
    drawn.clear();
    mBuffers.clear();
}

TextureTarget* RecordingRenderer::createTextureTarget() {
    return &Adopt(mTargets, std::make_unique<RecordingTarget>());
}

RecordingTexture& RecordingRenderer::createTexture() {
    return Adopt(mTextures, std::make_unique<RecordingTexture>());
}

Texture& RecordingRenderer::createTexture(const String& filename, const String& resourceGroup, float priority) {
    const auto listed = fileTextureSizes.find(filename.toUtf8());
    const Size size = listed == fileTextureSizes.end() ? kDefaultFileTextureSize : listed->second;
    // A priority of zero or less queues the file. A queued file never throws here, even when it is
    // listed with an empty size; it starts out as loading.
    const bool queued = priority <= 0.0f;
    // Thrown before a texture is created, so a failure leaves TextureCount() unchanged.
    if (size == Size() && !queued) throw FileIOException("RecordingRenderer::createTexture: file not found");

    RecordingTexture& texture = createTexture();
    texture.loadFromFile(filename, resourceGroup);
    texture.setSize(size);
    texture.priority = priority;
    texture.loading = queued;
    return texture;
}

Texture& RecordingRenderer::createTexture(const Size& size) {
    RecordingTexture& texture = createTexture();
    texture.setSize(size);
    return texture;
}

}  // namespace Gui
