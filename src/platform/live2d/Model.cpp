/*
 * Parses a binary model into parameters, parts and meshes, poses it and hands it to a drawer.
 * Loading builds the model and checks each part, parameter and vertex reference once, so that
 * posing and drawing can index without checks. Parameter setters change numbers only; update()
 * turns them into vertex positions and draw() passes on whatever update() last left, so a frame
 * runs set, update, draw. A shader flag shared by the whole process decides whether draw() does
 * anything.
 */
#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/live2d/Live2D.h"

namespace live2d {
namespace {

constexpr char kMagic[4] = {'D', 'F', 'M', 'D'};
constexpr uint16_t kVersion = 1;

bool gInitialised = false;
// Shared by all models: draw() returns at once while this is false.
bool gShaderReady = false;
bool gExtShaderMode = false;
bool gExtPaMode = false;

/// Reads the model format front to back; every count is checked against the bytes that are left before anything is
/// made for it.
class ModelReader {
public:
    ModelReader(const void* bytes, size_t size) : mAt(static_cast<const unsigned char*>(bytes)), mLeft(size) {}

    bool Bytes(void* out, size_t size) {
        // Refusing before the copy leaves both the position and the output untouched, so a short
        // read consumes nothing.
        if (mLeft < size) return false;
        std::memcpy(out, mAt, size);
        mAt += size;
        mLeft -= size;
        return true;
    }
    bool U16(uint16_t& value) {
        unsigned char b[2];
        if (!Bytes(b, 2)) return false;
        // Low byte first whatever the machine's own order: the bytes 0x34 0x12 give 0x1234.
        value = static_cast<uint16_t>(b[0] | b[1] << 8);
        return true;
    }
    bool U32(uint32_t& value) {
        unsigned char b[4];
        if (!Bytes(b, 4)) return false;
        // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would
        // overflow when shifted by 24.
        value = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
        return true;
    }
    bool F32(float& value) {
        uint32_t bits;
        if (!U32(bits)) return false;
        std::memcpy(&value, &bits, sizeof value);
        return value == value;  // NaN is no number a model can use
    }
    // A name is one length byte and then that many characters with no terminator, so it holds at
    // most 255 bytes and may be empty.
    bool Name(std::string& value) {
        unsigned char length;
        if (!Bytes(&length, 1) || mLeft < length) return false;
        value.assign(reinterpret_cast<const char*>(mAt), length);
        mAt += length;
        mLeft -= length;
        return true;
    }
    /// Whether `count` elements of at least `leastSize` bytes each can still follow.
    bool Fits(size_t count, size_t leastSize) const { return count <= mLeft / leastSize; }
    size_t Left() const { return mLeft; }

private:
    const unsigned char* mAt;
    size_t mLeft;
};

}  // namespace

// Meshes refer to parts, and deformers to parameters, by index into these vectors. Reordering or
// shrinking them after loading would break those links.
struct ALive2DModel::Data {
    struct Param {
        std::string id;
        // Loading and the setters clamp value to min..max. The saved copy starts as the default
        // and changes only in saveParam().
        float min, max, value, saved;
    };
    struct Part {
        std::string id;
        float opacity;
    };
    struct Key {
        float value;
        std::vector<float> offsets;  ///< dx, dy for every vertex.
    };
    struct Deformer {
        int param;
        std::vector<Key> keys;  ///< Values ascending.
    };
    struct Mesh {
        std::string id;
        // The part is checked while reading; the texture is not, because slots are filled later
        // and draw() copes with one that was never set.
        int part, texture;
        // Two floats per vertex in each. The base is the shape as loaded and stays fixed, while
        // positions are rebuilt from it by update().
        std::vector<float> base, uvs, positions;
        std::vector<uint16_t> indices;
        std::vector<Deformer> deformers;
    };

    std::vector<Param> params;
    std::vector<Part> parts;
    std::vector<Mesh> meshes;

    // A linear search that yields the first match if an id occurs twice, or null. The pointer
    // stays good because params is not resized after loading.
    Param* FindParam(const std::string& id) {
        for (Param& param : params)
            if (param.id == id) return &param;
        return nullptr;
    }

    bool Read(ModelReader& in, std::string& error);
    bool ReadMesh(ModelReader& in, Mesh& mesh, std::string& error);
};

// Parameters and parts come before meshes because ReadMesh checks its indices against their final
// sizes. On failure the reason is put in error and false is returned.
bool ALive2DModel::Data::Read(ModelReader& in, std::string& error) {
    uint16_t count;
    // The smallest parameter is an empty name, one byte, plus three floats, so 13 bytes. With 130
    // bytes left a count of 11 is refused before any memory is taken for it.
    if (!in.U16(count) || !in.Fits(count, 1 + 12)) return error = "cut in the parameters", false;
    params.resize(count);
    for (Param& param : params) {
        if (!in.Name(param.id) || !in.F32(param.min) || !in.F32(param.max) || !in.F32(param.value))
            return error = "cut in a parameter", false;
        // std::clamp is undefined when min exceeds max, so this must come before the clamp below
        // and also protects the setters.
        if (param.min > param.max) return error = "parameter range inverted: " + param.id, false;
        // Saving the default here means loadParam() without an earlier saveParam() goes back to
        // the defaults.
        param.value = param.saved = std::clamp(param.value, param.min, param.max);
    }
    if (!in.U16(count) || !in.Fits(count, 1 + 4)) return error = "cut in the parts", false;
    parts.resize(count);
    for (Part& part : parts) {
        if (!in.Name(part.id) || !in.F32(part.opacity)) return error = "cut in a part", false;
        part.opacity = std::clamp(part.opacity, 0.0f, 1.0f);
    }
    // The least a mesh can take: name length, part, texture, vertex count, a four-byte index count
    // and a deformer count, 13 bytes together.
    if (!in.U16(count) || !in.Fits(count, 1 + 2 + 2 + 2 + 4 + 2)) return error = "cut in the meshes", false;
    meshes.resize(count);
    for (Mesh& mesh : meshes) {
        if (!ReadMesh(in, mesh, error)) return false;
    }
    // Leftover bytes mean that the counts and the data disagree, so the model is refused.
    if (in.Left() != 0) return error = "bytes after the last mesh", false;
    return true;
}

// Expects params and parts to be filled already. Counts are tested against the remaining bytes
// before each resize, and a half-filled mesh is left behind on failure for the caller to drop.
bool ALive2DModel::Data::ReadMesh(ModelReader& in, Mesh& mesh, std::string& error) {
    uint16_t part, texture, vertices;
    if (!in.Name(mesh.id) || !in.U16(part) || !in.U16(texture) || !in.U16(vertices))
        return error = "cut in a mesh", false;
    if (part >= parts.size()) return error = "mesh of a missing part: " + mesh.id, false;
    // Sixteen bytes are the x, y, u and v floats of one vertex. A mesh without vertices is refused
    // with the same message.
    if (vertices == 0 || !in.Fits(vertices, 16)) return error = "cut in the vertices of " + mesh.id, false;
    mesh.part = part;
    mesh.texture = texture;
    mesh.base.resize(size_t{vertices} * 2);
    mesh.uvs.resize(size_t{vertices} * 2);
    // The file interleaves position and texture coordinates per vertex; they are split here into
    // the two arrays the drawer takes.
    for (size_t i = 0; i < vertices; ++i) {
        if (!in.F32(mesh.base[2 * i]) || !in.F32(mesh.base[2 * i + 1]) || !in.F32(mesh.uvs[2 * i]) ||
            !in.F32(mesh.uvs[2 * i + 1]))
            return error = "cut in the vertices of " + mesh.id, false;
    }
    // Lets draw() show the undeformed shape before the first update().
    mesh.positions = mesh.base;

    uint32_t indexCount;
    if (!in.U32(indexCount) || !in.Fits(indexCount, 2)) return error = "cut in the triangles of " + mesh.id, false;
    if (indexCount % 3 != 0) return error = "a triangle of " + mesh.id + " lacks a corner", false;
    mesh.indices.resize(indexCount);
    for (uint16_t& index : mesh.indices) {
        if (!in.U16(index)) return error = "cut in the triangles of " + mesh.id, false;
        // The drawer gets these indices as they are, so a mesh of 4 vertices may only name 0 to 3.
        if (index >= vertices) return error = "a triangle of " + mesh.id + " names a missing vertex", false;
    }

    uint16_t deformers;
    if (!in.U16(deformers) || !in.Fits(deformers, 4)) return error = "cut in the deformations of " + mesh.id, false;
    mesh.deformers.resize(deformers);
    // One key is its value and a dx, dy pair of floats per vertex: 3 vertices make 4 + 24 = 28
    // bytes.
    const size_t keySize = 4 + size_t{vertices} * 8;
    for (Deformer& deformer : mesh.deformers) {
        uint16_t param, keys;
        if (!in.U16(param) || !in.U16(keys)) return error = "cut in the deformations of " + mesh.id, false;
        if (param >= params.size()) return error = "deformation by a missing parameter in " + mesh.id, false;
        // At least one key is required because update() takes the front and back key without
        // asking.
        if (keys == 0 || !in.Fits(keys, keySize)) return error = "cut in the keys of " + mesh.id, false;
        deformer.param = param;
        deformer.keys.resize(keys);
        for (Key& key : deformer.keys) {
            key.offsets.resize(size_t{vertices} * 2);
            if (!in.F32(key.value)) return error = "cut in the keys of " + mesh.id, false;
            for (float& offset : key.offsets) {
                if (!in.F32(offset)) return error = "cut in the keys of " + mesh.id, false;
            }
            // Values must rise strictly: update() searches for the first greater key and divides
            // by the gap between neighbours, which equal values would make zero. The first key has
            // no predecessor and is skipped.
            if (&key != &deformer.keys.front() && key.value <= (&key - 1)->value)
                return error = "keys of " + mesh.id + " out of order", false;
        }
    }
    return true;
}

// ---- The runtime and the device's drawer

void Live2D::init() {
    gInitialised = true;
}
void Live2D::dispose() {
    gInitialised = false;
}
bool Live2D::isInitialised() {
    return gInitialised;
}

void DrawParam_OpenGLES2::setExtShaderMode(bool extMode, bool paMode) {
    gExtShaderMode = extMode;
    gExtPaMode = paMode;
}
void DrawParam_OpenGLES2::disposeShader() {
    // From here on draw() does nothing until initShader() is called again.
    gShaderReady = false;
}
void DrawParam_OpenGLES2::initShader() {
    gShaderReady = true;
}
bool DrawParam_OpenGLES2::isExtShaderMode() {
    return gExtShaderMode;
}
bool DrawParam_OpenGLES2::isShaderReady() {
    return gShaderReady;
}

// ---- The model

ALive2DModel::ALive2DModel() : mData(std::make_unique<Data>()) {}
ALive2DModel::~ALive2DModel() = default;

std::unique_ptr<ALive2DModel> ALive2DModel::loadModel(const void* bytes, size_t size, std::string* error) {
    std::unique_ptr<ALive2DModel> model = Live2DModelOpenGL::loadModel(bytes, size, error);
    return model;
}

// Each check that fails leaves a text in reason, and an empty reason means success. The caller's
// error string is written only on failure and may be null.
std::unique_ptr<Live2DModelOpenGL> Live2DModelOpenGL::loadModel(const void* bytes, size_t size, std::string* error) {
    std::string reason;
    // A null pointer counts as zero bytes whatever the size says, so it fails at the magic.
    ModelReader in(bytes, bytes ? size : 0);
    char magic[4];
    uint16_t version;
    std::unique_ptr<Live2DModelOpenGL> model(new Live2DModelOpenGL);
    if (!in.Bytes(magic, 4) || std::memcmp(magic, kMagic, 4) != 0) {
        reason = "not a model file";
    } else if (!in.U16(version) || version != kVersion) {
        reason = "unknown model version";
    } else if (!in.F32(model->mCanvasWidth) || !in.F32(model->mCanvasHeight) || model->mCanvasWidth <= 0 ||
               model->mCanvasHeight <= 0) {
        reason = "no canvas size";
    } else {
        // The result can be ignored because every failing path in Read and ReadMesh sets the
        // reason.
        model->mData->Read(in, reason);
    }
    if (!reason.empty()) {
        if (error) *error = reason;
        return nullptr;
    }
    return model;
}

int ALive2DModel::getParamIndex(const std::string& id) const {
    for (size_t i = 0; i < mData->params.size(); ++i)
        if (mData->params[i].id == id) return static_cast<int>(i);
    return -1;
}

float ALive2DModel::getParamFloat(const std::string& id) const {
    const Data::Param* param = mData->FindParam(id);
    // An unknown id reads as 0, just like a parameter that stands at 0; getParamIndex() tells them
    // apart with -1.
    return param ? param->value : 0;
}

void ALive2DModel::setParamFloat(const std::string& id, float value, float weight) {
    if (Data::Param* param = mData->FindParam(id))
        param->value = std::clamp(value * weight + param->value * (1 - weight), param->min, param->max);
}

// The weight scales what is added: 4 plus 10 at weight 0.5 gives 9, before the clamp.
void ALive2DModel::addToParamFloat(const std::string& id, float value, float weight) {
    if (Data::Param* param = mData->FindParam(id))
        param->value = std::clamp(param->value + value * weight, param->min, param->max);
}

// The weight fades the factor towards 1 rather than 0: factor 3 at weight 0.5 acts as 2, so 4
// becomes 8, and weight 0 changes nothing.
void ALive2DModel::multParamFloat(const std::string& id, float value, float weight) {
    if (Data::Param* param = mData->FindParam(id))
        param->value = std::clamp(param->value * (1 + (value - 1) * weight), param->min, param->max);
}

void ALive2DModel::saveParam() {
    for (Data::Param& param : mData->params) param.saved = param.value;
}

// Restores the numbers only; the vertices follow at the next update().
void ALive2DModel::loadParam() {
    for (Data::Param& param : mData->params) param.value = param.saved;
}

int ALive2DModel::getPartsIndex(const std::string& id) const {
    for (size_t i = 0; i < mData->parts.size(); ++i)
        if (mData->parts[i].id == id) return static_cast<int>(i);
    return -1;
}

void ALive2DModel::setPartsOpacity(const std::string& id, float opacity) {
    const int index = getPartsIndex(id);
    if (index >= 0) mData->parts[index].opacity = std::clamp(opacity, 0.0f, 1.0f);
}

float ALive2DModel::getPartsOpacity(const std::string& id) const {
    const int index = getPartsIndex(id);
    return index >= 0 ? mData->parts[index].opacity : 0;
}

void ALive2DModel::update() {
    for (Data::Mesh& mesh : mData->meshes) {
        // Starting again from the base keeps offsets from piling up over frames. Within one update
        // the deformers do add up.
        mesh.positions = mesh.base;
        for (const Data::Deformer& deformer : mesh.deformers) {
            // Piecewise linear between the keys, held at the end keys.
            const float value = mData->params[deformer.param].value;
            const auto& keys = deformer.keys;
            // Keys at 0, 10 and 20 with value 15 give 20 as the key above, 10 as the one before it
            // and a share of 0.5.
            const auto above =
                std::find_if(keys.begin(), keys.end(), [&](const Data::Key& k) { return k.value > value; });
            // Below the first key both ends become the first key; at or beyond the last, both
            // become the last.
            const Data::Key* from = above == keys.begin() ? &keys.front() : &*(above - 1);
            const Data::Key* to = above == keys.end() ? &keys.back() : &*above;
            // Equal ends would divide by zero; share 0 then applies that key's offsets unchanged.
            const float share = to == from ? 0 : (value - from->value) / (to->value - from->value);
            for (size_t i = 0; i < mesh.positions.size(); ++i)
                mesh.positions[i] += from->offsets[i] + (to->offsets[i] - from->offsets[i]) * share;
        }
    }
}

int ALive2DModel::getMeshCount() const {
    return static_cast<int>(mData->meshes.size());
}

const std::vector<float>& ALive2DModel::getMeshPositions(int mesh) const {
    // A bad index, negative ones included since they turn into huge unsigned values, throws
    // std::out_of_range. The reference shows the results of later updates too.
    return mData->meshes.at(static_cast<size_t>(mesh)).positions;
}

// Callers must rule out negative indices first. Growing the vector can move the slots, so the
// reference must not be kept over another call.
Live2DModelOpenGL::TextureSlot& Live2DModelOpenGL::Slot(int index) {
    if (static_cast<size_t>(index) >= mTextures.size()) mTextures.resize(static_cast<size_t>(index) + 1);
    return mTextures[static_cast<size_t>(index)];
}

void Live2DModelOpenGL::setTexture(int index, int name) {
    if (index >= 0) Slot(index).name = name;
}

void Live2DModelOpenGL::setTextureColor(int index, float r, float g, float b, float a) {
    if (index < 0) return;
    TextureSlot& slot = Slot(index);
    slot.r = r, slot.g = g, slot.b = b, slot.a = a;
}

void Live2DModelOpenGL::setMatrix(const float matrix[16]) {
    std::memcpy(mMatrix, matrix, sizeof mMatrix);
}

void Live2DModelOpenGL::draw() {
    if (!mDrawer || !DrawParam_OpenGLES2::isShaderReady()) return;
    for (const Data::Mesh& mesh : mData->meshes) {
        const float opacity = mData->parts[static_cast<size_t>(mesh.part)].opacity;
        if (opacity <= 0 || mesh.indices.empty()) continue;
        // A texture number without a slot falls back to a default slot, with no growth while
        // drawing.
        const TextureSlot slot = static_cast<size_t>(mesh.texture) < mTextures.size()
                                     ? mTextures[static_cast<size_t>(mesh.texture)]
                                     : TextureSlot{};
        // The pointers borrow the mesh's own arrays, which the next update() overwrites. Part
        // opacity scales only the alpha; colour goes through unchanged, with the premultiplied
        // flag beside it.
        MeshDraw draw{.texture = slot.name,
                      .positions = mesh.positions.data(),
                      .uvs = mesh.uvs.data(),
                      .vertexCount = static_cast<int>(mesh.positions.size() / 2),
                      .indices = mesh.indices.data(),
                      .indexCount = static_cast<int>(mesh.indices.size()),
                      .r = slot.r,
                      .g = slot.g,
                      .b = slot.b,
                      .a = slot.a * opacity,
                      .premultipliedAlpha = mPremultipliedAlpha};
        mDrawer->DrawMesh(mMatrix, draw);
    }
}

}  // namespace live2d
