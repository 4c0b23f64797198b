/*
 * Reads a material file from the packs and turns its XML into pass data: two shader sources, a
 * flag and three groups of states. LoadFromFile walks the root's Pass elements, LoadPass fills one
 * pass, and LoadState hands each property to the SetProperty overload for its state type. Names
 * become numbers or fields through small constant tables. A pass starts with default states, so a
 * property that is absent or has an unknown value keeps what was there.
 */
#include "render/materials/MaterialData.h"

#include <optional>
#include <string_view>

#include "base/log/MLogManager.h"
#include "pfs/FileSystemManager.h"
#include "xml/XMLIO.h"

#define LOG_PROBLEM(...) MLogManager::Log(nullptr, ELogLevel::Error, __VA_ARGS__)

namespace Fennibar {
namespace {

using XMLIO::CINode;

// One row of a lookup table. The value is a number for most tables and a pointer to a member for
// the blend properties.
template <class Value>
struct Named {
    std::string_view name;
    Value value;
};

// Compares names exactly, including case. The optional keeps a missing name apart from a stored 0,
// which is what "false" maps to.
template <class Value, size_t N>
std::optional<Value> Find(const Named<Value> (&table)[N], std::string_view name) {
    for (const auto& row : table) {
        if (row.name == name) return row.value;
    }
    return std::nullopt;
}

/// Stores the value of a name; false, with the field unchanged, when the table lacks it.
template <class Field, size_t N>
bool Assign(Field& field, const Named<uint8_t> (&table)[N], std::string_view name) {
    const auto value = Find(table, name);
    if (value) field = *value;
    return value.has_value();
}

// One name space: any of these is accepted wherever one is.
constexpr Named<uint8_t> kStateNames[] = {
    {"BO_Add", BO_Add},
    {"BO_Subtract", BO_Subtract},
    {"BO_RevSubstract", BO_RevSubstract},
    {"BO_Min", BO_Min},
    {"BO_Max", BO_Max},
    {"BF_Zero", BF_Zero},
    {"BF_One", BF_One},
    {"BF_SourceColor", BF_SourceColor},
    {"BF_InverseSourceColor", BF_InverseSourceColor},
    {"BF_SourceAlpha", BF_SourceAlpha},
    {"BF_InverseSourceAlpha", BF_InverseSourceAlpha},
    {"BF_DestAlpha", BF_DestAlpha},
    {"BF_InverseDestAlpha", BF_InverseDestAlpha},
    {"BF_DestColor", BF_DestColor},
    {"BF_InverseDestColor", BF_InverseDestColor},
    {"CF_Less", CF_Less},
    {"CF_LessEqual", CF_LessEqual},
    {"CF_Greater", CF_Greater},
    {"CF_GreaterEqual", CF_GreaterEqual},
    {"CF_Equal", CF_Equal},
    {"CF_NotEqual", CF_NotEqual},
    {"CF_Never", CF_Never},
    {"CF_Always", CF_Always},
};
// Only these two spellings count, so "1" or "True" is reported as unknown and the flag keeps its
// value.
constexpr Named<uint8_t> kFlags[] = {{"false", 0}, {"true", 1}};
constexpr Named<uint8_t> kCullModes[] = {{"CM_None", CM_None}, {"CM_CW", CM_CW}, {"CM_CCW", CM_CCW}};
constexpr Named<uint8_t> kFillModes[] = {
    {"FM_Point", FM_Point}, {"FM_Wireframe", FM_Wireframe}, {"FM_Solid", FM_Solid}};

// Maps a property name to the field it sets, so one lookup replaces a chain of comparisons.
constexpr Named<uint8_t SBlendStateData::*> kBlendProperties[] = {
    {"BlendOP", &SBlendStateData::mBlendOp},
    {"SrcBlend", &SBlendStateData::mSrcBlend},
    {"DstBlend", &SBlendStateData::mDstBlend},
    {"AlphaBlendOP", &SBlendStateData::mAlphaBlendOp},
    {"SrcAlphaBlend", &SBlendStateData::mSrcAlphaBlend},
    {"DstAlphaBlend", &SBlendStateData::mDstAlphaBlend},
};

// Writes only when both value and name are found: "SrcBlend" with "BF_One" stores BF_One in
// mSrcBlend.
void SetProperty(SBlendStateData& state, const std::string& name, const std::string& value) {
    const auto number = Find(kStateNames, value);
    if (!number) {
        LOG_PROBLEM("MaterialData loadBlendState unknown state %s", value.c_str());
    } else if (const auto field = Find(kBlendProperties, name)) {
        // The inner star unwraps the optional, the outer one applies the member pointer to this
        // state.
        state.*(*field) = *number;
    }
}

void SetProperty(SDepthStateData& state, const std::string& name, const std::string& value) {
    if (name == "DepthEnable" || name == "WriteDepth") {
        // Both flags have the same type, so one reference lets them share the parsing and the
        // message.
        uint32_t& flag = name == "DepthEnable" ? state.mDepthEnable : state.mDepthWrite;
        if (!Assign(flag, kFlags, value)) LOG_PROBLEM("MaterialData loadDepthState unknown %s", name.c_str());
    } else if (name == "CompareFunction") {
        if (!Assign(state.mCompareFunction, kStateNames, value))
            LOG_PROBLEM("MaterialData loadDepthState unknown CompareFunction %s", value.c_str());
    } else {
        LOG_PROBLEM("MaterialData loadDepthState unknown state");
    }
}

// Cull and fill modes have tables of their own, so unlike blend and compare values their names
// cannot stand in for each other.
void SetProperty(SRasterizerStateData& state, const std::string& name, const std::string& value) {
    if (name == "CullMode") {
        if (!Assign(state.mCullMode, kCullModes, value))
            LOG_PROBLEM("MaterialData loadRasterizerState unknown CullMode");
    } else if (name == "FillMode") {
        if (!Assign(state.mFillMode, kFillModes, value))
            LOG_PROBLEM("MaterialData loadRasterizerState unknown FillMode");
    } else {
        LOG_PROBLEM("MaterialData loadRasterizerState unknown state");
    }
}

/// The children that are elements: comments and text say nothing about a material.
std::vector<CINode> ChildElements(const CINode& parent) {
    std::vector<CINode> children = parent.GetChildren();
    // Without this filter, a comment inside a state element would reach SetProperty as if it were
    // a property.
    std::erase_if(children, [](const CINode& child) { return child.GetType() != XMLIO::kElementNode; });
    return children;
}

// The type of State selects the SetProperty overload. Properties apply in file order, so when one
// is repeated the last valid value wins.
template <class State>
void LoadState(const CINode& element, State& state) {
    for (const CINode& property : ChildElements(element))
        SetProperty(state, property.GetName(), property.GetAttribute("value"));
}

bool GetRequiredAttribute(const CINode& pass, const char* name, std::string& value) {
    if (pass.GetAttribute(name, value)) return true;
    LOG_PROBLEM("MaterialData::LoadFromFile pass missing %s attribute", name);
    return false;
}

// Returns nothing when a shader attribute is missing, which drops this pass but not its
// neighbours. The check stops at the first gap, so a pass lacking both attributes is reported for
// "vs" alone.
std::optional<MaterialPassData> LoadPass(const CINode& element) {
    std::string vertexPath, pixelPath;
    if (!GetRequiredAttribute(element, "vs", vertexPath) || !GetRequiredAttribute(element, "ps", pixelPath))
        return std::nullopt;

    MaterialPassData pass;
    pass.SetShader(vertexPath, pixelPath);
    // Only the exact text "true" turns the variant on.
    pass.SetEtcAtlasAlphaSupport(element.GetAttribute("EtcAtlasAlphaSupport") == "true");
    for (const CINode& state : ChildElements(element)) {
        const std::string name = state.GetName();
        if (name == "BlendState") {
            // The accessor returns a reference into the pass, so the properties are written in
            // place. A second BlendState element adds to the first instead of starting over.
            LoadState(state, pass.GetBlendState());
        } else if (name == "DepthState") {
            LoadState(state, pass.GetDepthState());
        } else if (name == "RasterizerState") {
            LoadState(state, pass.GetRasterizerState());
        } else if (!name.empty()) {
            // An unknown element is reported, yet the pass is kept with everything else it holds.
            LOG_PROBLEM("MaterialData::LoadFromFile pass unknown state: %s", name.c_str());
        }
    }
    return pass;
}

MCString ReadShaderSource(const MCString& path) {
    Zandrel::XBuffer file;
    // Copies the bytes into a string, because the buffer is gone when the function returns.
    if (Zandrel::FileSystemManager::GetInstance().GetFileImage(path, file)) return std::string(file.view());
    LOG_PROBLEM("MaterialData.cpp _GetShaderString get file failed %s", path.c_str());
    return {};
}

}  // namespace

void MaterialPassData::SetShader(const MCString& vertexPath, const MCString& pixelPath) {
    mVertexSource = ReadShaderSource(vertexPath);
    mPixelSource = ReadShaderSource(pixelPath);
}

// Any stage other than ST_Vertex goes to the pixel list.
void MaterialPassData::AddUniform(const MCString& name, EShaderType stage) {
    (stage == ST_Vertex ? mVertexUniforms : mPixelUniforms).push_back(name);
}

void MaterialData::LoadFromFile(const MCString& path) {
    // Returns void, so a failing step can log and leave in one return statement. All three such
    // exits come before the first AddPassData and leave the passes unchanged.
    const auto fail = [&](const char* step) {
        LOG_PROBLEM("MaterialData::LoadFromFile %s Failed %s", step, path.c_str());
    };

    // Declared before the reader and so destroyed after it: the bytes outlive the reader that was
    // opened on them.
    Zandrel::XBuffer file;
    if (!Zandrel::FileSystemManager::GetInstance().GetFileImage(path, file)) return fail("Load File");
    XMLIO::CFileReader reader;
    if (reader.OpenData(file.constbegin(), file.size()) != XMLIO::kOk) return fail("OpenData");
    CINode root;
    if (!reader.GetRootNode(root)) return fail("GetRoot");

    for (const CINode& child : ChildElements(root)) {
        if (child.GetName() != "Pass") continue;
        // A dropped pass leaves no gap. If the second of three fails, the third gets index 1.
        if (const auto pass = LoadPass(child)) AddPassData(*pass);
    }
}

}  // namespace Fennibar
