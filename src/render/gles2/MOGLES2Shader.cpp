// Compiling and linking GLSL, and uploading uniforms.

#include <algorithm>
#include <string>

#include "base/log/MLogManager.h"
#include "render/gles2/MOGLES2RSI.h"

namespace Fennibar {
namespace {

using UniformType = SShaderParameter::Type;

// Compiles GLSL, links it into programs and uploads their uniforms. Source text gets a preamble
// before compiling, and a failed compile or link is logged and yields a null handle. Linking also
// collects the uniforms and attribute locations: callers fetch copies of the uniforms and pass
// them back to SetShaderParameter, while the draw path asks for the locations. Uniform values go
// to the program in use, so UseProgram, or a fresh LinkProgram, has to come before
// SetShaderParameter.
struct ShaderKind {
    const char* name;
    const char* precision;
    const char* widthSuffix;
};
// OpenGL ES 2 demands highp floats in vertex shaders but leaves them optional in pixel shaders,
// which therefore default to mediump.
constexpr ShaderKind kVertexShader{"vertex", "highp", ""};
// In a pixel shader SCREEN_WIDTH ends its statement; existing shaders may be written around that.
constexpr ShaderKind kPixelShader{"pixel", "mediump", ";"};

struct AttributeName {
    const char* name;
    EVertexElementUsage usage;
    uint8_t index;
};
// The names that shaders must give their inputs, spelled exactly as here; an input with another
// name gets no data. Usage and index address mAttributes directly, so an index must stay below
// kSetCount, and a usage beyond VEU_Color needs a larger kUsageCount.
constexpr AttributeName kAttributeNames[] = {
    {"InputPosition", VEU_Position, 0},
    {"InputUV0", VEU_TextureCoordinate, 0},
    {"InputUV1", VEU_TextureCoordinate, 1},
    {"InputUV2", VEU_TextureCoordinate, 2},
    {"InputUV3", VEU_TextureCoordinate, 3},
    {"InputUV4", VEU_TextureCoordinate, 4},
    {"InputUV5", VEU_TextureCoordinate, 5},
    {"InputUV6", VEU_TextureCoordinate, 6},
    {"InputUV7", VEU_TextureCoordinate, 7},
    {"InputBoneWeight", VEU_BlendWeight, 0},
    {"InputBoneIndex", VEU_BlendIndices, 0},
    {"InputNormal", VEU_Normal, 0},
    {"InputTangent", VEU_Tangent, 0},
    {"InputBionormal", VEU_Binormal, 0},
    {"InputColor", VEU_Color, 0},
};

// Both sampler kinds map to one type, since uploading either just sets a texture unit. Bool and
// Other, which takes in integer vectors such as ivec2, can be listed but not set:
// SetShaderParameter asserts on them.
UniformType TypeOfUniform(GLenum type) {
    switch (type) {
        case GL_BOOL: return UniformType::Bool;
        case GL_SAMPLER_2D:
        case GL_SAMPLER_CUBE: return UniformType::Sampler;
        case GL_INT: return UniformType::Int;
        case GL_FLOAT: return UniformType::Float;
        case GL_FLOAT_VEC2: return UniformType::Vec2;
        case GL_FLOAT_VEC3: return UniformType::Vec3;
        case GL_FLOAT_VEC4: return UniformType::Vec4;
        case GL_FLOAT_MAT2: return UniformType::Mat2;
        case GL_FLOAT_MAT3: return UniformType::Mat3;
        case GL_FLOAT_MAT4: return UniformType::Mat4;
        default: return UniformType::Other;
    }
}

/// One property of a shader (glGetShaderiv) or a program (glGetProgramiv).
GLint Query(PFNGLGETSHADERIVPROC get, GLuint object, GLenum property) {
    // GL writes nothing when the query itself fails, so the result is then 0, which the status
    // checks read as GL_FALSE.
    GLint value = 0;
    get(object, property, &value);
    return value;
}

/// The text that `fill(capacity, &length, buffer)` writes.
template <class Fill>
std::string ReadText(GLint capacity, Fill fill) {
    // GL reports a length of 0 when there is no log.
    if (capacity <= 0) return {};
    std::string text(static_cast<size_t>(capacity), '\0');
    GLsizei length = 0;
    fill(capacity, &length, text.data());
    // The capacity counts the closing null character but the length does not: a name of 5 letters
    // needs a capacity of 6 and is cut back to 5 here.
    text.resize(static_cast<size_t>(length));
    return text;
}

// Shaders and programs have separate GL functions with the same signatures, so one helper serves
// both. The lambda puts the object in front of the three arguments that ReadText supplies.
std::string InfoLog(PFNGLGETSHADERIVPROC get, PFNGLGETSHADERINFOLOGPROC getLog, GLuint object) {
    return ReadText(Query(get, object, GL_INFO_LOG_LENGTH), [&](auto... out) { getLog(object, out...); });
}

// The version line must come first in GLSL, so `source` must not bring its own. For a back buffer
// of 1280 by 720 a pixel shader sees SCREEN_WIDTH as "1280.0;" and SCREEN_HEIGHT as "720.0"; the
// ".0" matters because this GLSL does not convert integers to floats. The size is fixed at compile
// time, and a later change does not reach existing shaders.
std::string FullText(const ShaderKind& kind, const MCString& source, const SShaderCompileEnv& env) {
    std::string text = MCString::Printf(
        "#version 100\nprecision %s float;\n#define SCREEN_WIDTH %u.0%s\n#define SCREEN_HEIGHT %u.0\n", kind.precision,
        gSDeviceCaps.mBackBufferWidth, kind.widthSuffix, gSDeviceCaps.mBackBufferHeight);
    for (const auto& [name, value] : env.mDefines) {
        // With an empty name the value would land in the place of the macro's name.
        if (!name.empty()) text += "#define " + name + " " + value + "\n";
    }
    return text + source;
}

bool Compile(GLuint shader, const ShaderKind& kind, const std::string& text) {
    const char* start = text.c_str();
    // Null lengths mean that the text ends at its null character. GL copies it, so `text` may go
    // away afterwards.
    glShaderSource(shader, 1, &start, nullptr);
    glCompileShader(shader);
    if (Query(glGetShaderiv, shader, GL_COMPILE_STATUS) != GL_FALSE) return true;

    const std::string log = InfoLog(glGetShaderiv, glGetShaderInfoLog, shader);
    if (!log.empty()) MLogManager::Log(nullptr, ELogLevel::Error, "Shader Failed log: %s", log.c_str());
    MLogManager::Log(kEngineLog, ELogLevel::Error, "%s shader compile failed!", kind.name);
    MLogManager::Log(kEngineLog, ELogLevel::Error, "%s\n", start);
    return false;
}

template <class Shader, class Handle>
Handle CreateShader(const ShaderKind& kind, const MCString& source, const SShaderCompileEnv& env) {
    MAssert(IsRenderThread());
    // Owned here until the compile has succeeded, so that a failure also frees the GL shader;
    // release() then hands it to the counting handle.
    auto shader = std::make_unique<Shader>();
    if (!Compile(shader->mShader.Name(), kind, FullText(kind, source, env))) return {};
    return Handle(shader.release());
}

}  // namespace

MOGLES2ShaderProgramRSI::MOGLES2ShaderProgramRSI(const RSIVertexShaderPtr& vertex, const RSIPixelShaderPtr& pixel)
    : mVertexShader(vertex), mPixelShader(pixel) {
    // Slots without an entry in kAttributeNames, such as a second colour set, keep this -1 and so
    // read as unused.
    for (auto& sets : mAttributes) sets.fill(-1);
}

// A failed link returns before glUseProgram, so the program used until then stays in use and
// mBound remains true.
bool MOGLES2ShaderProgramRSI::Link() {
    glAttachShader(Name(), ObjectOf<MOGLES2VertexShaderRSI>(mVertexShader).mShader.Name());
    glAttachShader(Name(), ObjectOf<MOGLES2PixelShaderRSI>(mPixelShader).mShader.Name());
    glLinkProgram(Name());
    if (Query(glGetProgramiv, Name(), GL_LINK_STATUS) == GL_FALSE) {
        MLogManager::Log(nullptr, ELogLevel::Error, "Program link failed: %s",
                         InfoLog(glGetProgramiv, glGetProgramInfoLog, Name()).c_str());
        return false;
    }
    // Must precede FindUniforms, whose glUniform1i calls write to the program in use.
    glUseProgram(Name());
    FindUniforms();
    FindAttributes();
    return true;
}

void MOGLES2ShaderProgramRSI::FindUniforms() {
    constexpr std::string_view kFirstElement = "[0]";
    const auto count = static_cast<GLuint>(Query(glGetProgramiv, Name(), GL_ACTIVE_UNIFORMS));
    const GLint longestName = Query(glGetProgramiv, Name(), GL_ACTIVE_UNIFORM_MAX_LENGTH);
    // Samplers get units in the order GL lists them: the first gets 0, the second 1, whatever
    // other uniforms lie between. Textures must be bound to the unit stored in mTextureUnit.
    uint32_t nextTextureUnit = 0;

    for (GLuint index = 0; index < count; ++index) {
        SShaderParameter uniform;
        GLenum type = 0;
        // The callback fills in the count and type along with the name.
        uniform.mName = ReadText(longestName, [&](GLsizei capacity, GLsizei* length, char* name) {
            glGetActiveUniform(Name(), index, capacity, length, &uniform.mCount, &type, name);
        });
        uniform.mValid = true;
        uniform.mType = TypeOfUniform(type);
        uniform.mLocation = glGetUniformLocation(Name(), uniform.mName.c_str());
        // GL names an array by its first element: "bones[0]" with 32 elements is stored as
        // "bones", the name to look it up by. An array of a single element keeps its suffix. The
        // location was fetched before the name is cut.
        if (uniform.mCount > 1 && uniform.mName.ends_with(kFirstElement)) {
            uniform.mName.resize(uniform.mName.size() - kFirstElement.size());
        }
        if (uniform.mType == UniformType::Sampler) {
            uniform.mTextureUnit = nextTextureUnit++;
            glUniform1i(uniform.mLocation, static_cast<GLint>(uniform.mTextureUnit));
        }
        mUniforms.emplace(uniform.mName, uniform);
    }
}

// GL answers -1 for an input that the program lacks or that the compiler dropped as unused, and
// the draw then skips it.
void MOGLES2ShaderProgramRSI::FindAttributes() {
    for (const auto& [name, usage, index] : kAttributeNames)
        mAttributes[usage][index] = glGetAttribLocation(Name(), name);
}

RSIVertexShaderPtr MOGLES2RSI::CreateVertexShader(const MCString& source, const SShaderCompileEnv& env) {
    return CreateShader<MOGLES2VertexShaderRSI, RSIVertexShaderPtr>(kVertexShader, source, env);
}

RSIPixelShaderPtr MOGLES2RSI::CreatePixelShader(const MCString& source, const SShaderCompileEnv& env) {
    return CreateShader<MOGLES2PixelShaderRSI, RSIPixelShaderPtr>(kPixelShader, source, env);
}

RSIShaderProgramPtr MOGLES2RSI::LinkProgram(const RSIVertexShaderPtr& vertex, const RSIPixelShaderPtr& pixel) {
    MAssert(IsRenderThread());
    if (!vertex || !pixel) return {};
    auto program = MakeRefCounted<MOGLES2ShaderProgramRSI>(vertex, pixel);
    if (!program->Link()) return {};
    // Link has put the new program in use, so the record must follow. If the old one stayed here,
    // UseProgram would take a switch back to it for a repeat and do nothing.
    mBound.program = program;
    return mBound.program;
}

void MOGLES2RSI::UseProgram(const RSIShaderProgramPtr& program) {
    MAssert(IsRenderThread() && program);
    // Holds only while mBound matches GL. After other code has called glUseProgram, ResetAllState
    // has to clear the record first.
    if (program == mBound.program) return;
    glUseProgram(ObjectOf<MOGLES2ShaderProgramRSI>(program).Name());
    mBound.program = program;
}

// Writes to the program in use, whatever handle is passed. `values` must hold the full count of
// elements: a Vec4 array of 3 reads 12 floats, a Mat4 array of 2 reads 32.
void MOGLES2RSI::SetShaderParameter(const RSIShaderProgramPtr&, const SShaderParameter& parameter,
                                    const float* values) {
    MAssert(IsRenderThread() && parameter.mValid);
    const GLint location = parameter.mLocation;
    const GLsizei count = parameter.mCount;
    switch (parameter.mType) {
        // The unit comes from the parameter, so `values` is not read and may be null.
        case UniformType::Sampler: return glUniform1i(location, static_cast<GLint>(parameter.mTextureUnit));
        // The memory must already hold integers, since the bits are not converted: a float 1.0
        // would arrive as 1065353216.
        case UniformType::Int: return glUniform1iv(location, count, reinterpret_cast<const GLint*>(values));
        case UniformType::Float: return glUniform1fv(location, count, values);
        case UniformType::Vec2: return glUniform2fv(location, count, values);
        case UniformType::Vec3: return glUniform3fv(location, count, values);
        case UniformType::Vec4: return glUniform4fv(location, count, values);
        // OpenGL ES 2 accepts no transposing, so matrices must be given column by column.
        case UniformType::Mat2: return glUniformMatrix2fv(location, count, GL_FALSE, values);
        case UniformType::Mat3: return glUniformMatrix3fv(location, count, GL_FALSE, values);
        case UniformType::Mat4: return glUniformMatrix4fv(location, count, GL_FALSE, values);
        case UniformType::Bool:
        case UniformType::Other: MAssertFail();
    }
}

// Leaves `out` untouched when the program is null or has no such uniform, so callers should start
// from a fresh value and test mValid.
void MOGLES2RSI::GetShaderParameter(const RSIShaderProgramPtr& program, const char* name, SShaderParameter& out) {
    MAssert(IsRenderThread());
    if (!program) return;
    const auto& uniforms = ObjectOf<MOGLES2ShaderProgramRSI>(program).GetUniforms();
    if (const auto found = uniforms.find(name); found != uniforms.end()) out = found->second;
}

// Appends to `out` without clearing it, in the order of the map's names rather than that of the
// shader.
void MOGLES2RSI::GetAllShaderParameter(const RSIShaderProgramPtr& program, MVector<SShaderParameter>& out) {
    MAssert(IsRenderThread());
    if (!program) return;
    for (const auto& [name, uniform] : ObjectOf<MOGLES2ShaderProgramRSI>(program).GetUniforms()) out.push_back(uniform);
}

// GLSL has neither precompiled code nor numbered registers.
RSIVertexShaderPtr MOGLES2RSI::CreateVertexShader(const uint32_t*) {
    return {};
}
RSIPixelShaderPtr MOGLES2RSI::CreatePixelShader(const uint32_t*) {
    return {};
}
// The setters from here on do nothing: shaders are chosen as whole programs through UseProgram,
// and values go in by uniform through SetShaderParameter.
void MOGLES2RSI::SetVertexShader(const RSIVertexShaderPtr&) {}
void MOGLES2RSI::SetPixelShader(const RSIPixelShaderPtr&) {}
void MOGLES2RSI::SetVertexShaderParameterB(uint32_t, const bool*, uint32_t) {}
void MOGLES2RSI::SetVertexShaderParameter(uint32_t, const float*, uint32_t) {}
void MOGLES2RSI::SetPixelShaderParameterB(uint32_t, const bool*, uint32_t) {}
void MOGLES2RSI::SetPixelShaderParameter(uint32_t, const float*, uint32_t) {}

}  // namespace Fennibar
