/*
 * Turns a layer's clip operation into a fragment of GLSL and streams it with its mode. Create maps
 * a mode to a fresh operation, the stream operator uses it when reading, and ToString then writes
 * the fragment from the operation's parameters and the layer number. Parameters held in the
 * operation are baked into the text as literals, so changing one takes a new shader text, whereas
 * gAlphaClipN is a uniform whose values can change without it.
 */
#include "scene/material/MColorClipOP.h"

#include <cfloat>
#include <cmath>

#include "base/log/MAssert.h"

namespace Fennibar {
namespace {

// Copies by the static type of the argument, so each class needs its own Clone: one inherited from
// MColorClipStreamerColor would turn an additive streamer into the plain one.
template <class Operation>
MColorClipOPPtr CloneOf(const Operation& operation) {
    return MColorClipOPPtr(new Operation(operation));
}

MString Color(const MLinearColor& color, bool fixed) {
    return GlslFloat(color.r, fixed) + "," + GlslFloat(color.g, fixed) + "," + GlslFloat(color.b, fixed) + "," +
           GlslFloat(color.a, fixed);
}

/// The kinds that name the layer's uniforms need a layer.
MString Layer(int layer) {
    MAssert(layer >= 0);
    return std::to_string(layer);
}

// The weights are the Rec. 709 luma ones and add up to 1, so white gives 1. The text declares a
// local variable, which is why its users wrap their fragment in braces: two layers in one shader
// would otherwise declare gray twice.
constexpr const char* kGray = "float gray = 0.2126*color.r+0.7152*color.g+0.0722*color.b;";

}  // namespace

// For example, 0.5 gives 0.5, -2 becomes -2, then -2.0, then (-2.0), and 1e10 stays 1e+10, which
// the exponent already makes a float. NaN turns into 0.0.
MString GlslFloat(float value, bool fixed) {
    if (std::isnan(value) || value == 0) value = 0;  // no "-0", which would follow a minus
    if (std::isinf(value)) value = std::copysign(FLT_MAX, value);
    std::string text = MString::Printf(fixed ? "%f" : "%g", value);
    // "%g" drops the point of a whole number, which GLSL would then take for an integer.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return std::signbit(value) && value != 0 ? MString("(" + text + ")") : MString(text);
}

// A new mode needs a case here that agrees with the class's GetClipMode, because a written mode is
// read back through this switch.
MColorClipOPPtr IMColorClipOP::Create(ETextureClipMode mode) {
    switch (mode) {
        case MMaterialSchemeFactory::kClipNone: return MColorClipOPPtr(new MColorClipNoOP);
        case MMaterialSchemeFactory::kClipRef: return MColorClipOPPtr(new MColorClipRefOP);
        case MMaterialSchemeFactory::kClipHighLight: return MColorClipOPPtr(new MColorClipHightLight);
        case MMaterialSchemeFactory::kClipChangeColor: return MColorClipOPPtr(new MColorClipChangeColor);
        case MMaterialSchemeFactory::kClipDissolve: return MColorClipOPPtr(new MColorClipDissolveOP);
        case MMaterialSchemeFactory::kClipAlphaRef: return MColorClipOPPtr(new MColorClipAlphaRef);
        case MMaterialSchemeFactory::kClipSqueezeColor: return MColorClipOPPtr(new MColorClipSqueezeColor);
        case MMaterialSchemeFactory::kClipBurningColor: return MColorClipOPPtr(new MColorClipBurningColor);
        case MMaterialSchemeFactory::kClipStreamerColor: return MColorClipOPPtr(new MColorClipStreamerColor);
        case MMaterialSchemeFactory::kClipStreamerColorAdd: return MColorClipOPPtr(new MColorClipStreamerColorAdd);
        default: MAssertFail("no colour clip of mode %d", static_cast<int>(mode));
    }
}

MStream& operator<<(MStream& stream, MColorClipOPPtr& operation) {
    unsigned mode = 0;
    if (stream.IsReading()) {
        stream << mode;
        // Reading into an unsigned value lets this one comparison also catch a negative number in
        // the file, before the cast to the enumeration.
        MAssert(mode < MMaterialSchemeFactory::kClipModeCount, "no colour clip of mode %u", mode);
        operation = IMColorClipOP::Create(static_cast<IMColorClipOP::ETextureClipMode>(mode));
    } else {
        MAssert(operation);
        mode = operation->GetClipMode();
        stream << mode;
    }
    // Runs in both directions, so each Serialize has to name its parameters in one fixed order.
    operation->Serialize(stream);
    return stream;
}

MString MColorClipNoOP::ToString(int) const {
    return {};
}
MColorClipOPPtr MColorClipNoOP::Clone() const {
    return CloneOf(*this);
}

// With a reference of -0.5 this gives clip(color.r-(-0.5)); without the parentheses the two minus
// signs would read as a decrement.
MString MColorClipRefOP::ToString(int) const {
    return "clip(color.r-" + GlslFloat(mRef) + ");\n";
}
MColorClipOPPtr MColorClipRefOP::Clone() const {
    return CloneOf(*this);
}

// Scales gl_FragColor in place, alpha included, so the fragment has to come after the shader's
// first write to it.
MString MColorClipHightLight::ToString(int) const {
    MString text = "{";
    text.append(kGray).append("clip(gray-").append(GlslFloat(mMin, true)).append(");");
    text.append("if(gray>=").append(GlslFloat(mMin, true)).append("&&gray<=").append(GlslFloat(mMax, true));
    return text.append(")    gl_FragColor *= 2.0;}\n");
}
MColorClipOPPtr MColorClipHightLight::Clone() const {
    return CloneOf(*this);
}

// The range comes first and the colour after it, as the base class streams its part before.
void MColorClipChangeColor::Serialize(MStream& stream) {
    MColorClipHightLight::Serialize(stream);
    stream << mColor;
}
MString MColorClipChangeColor::ToString(int) const {
    MString text = "{";
    text.append(kGray).append("clip(gray-").append(GlslFloat(mMin, true)).append(");");
    text.append("if(color.r>=").append(GlslFloat(mMin, true)).append("&&color.r<=").append(GlslFloat(mMax, true));
    return text.append(")    gl_FragColor = vec4(").append(Color(mColor, true)).append(");}\n");
}
MColorClipOPPtr MColorClipChangeColor::Clone() const {
    return CloneOf(*this);
}

// Layer 2 gives clip(color.r-gAlphaClip2.r);clip(color.r-gAlphaClip2.g); so the larger of the two
// references decides.
MString MColorClipDissolveOP::ToString(int layer) const {
    const MString n = Layer(layer);
    return "clip(color.r-gAlphaClip" + n + ".r);" + "clip(color.r-gAlphaClip" + n + ".g);\n";
}
MColorClipOPPtr MColorClipDissolveOP::Clone() const {
    return CloneOf(*this);
}

MString MColorClipAlphaRef::ToString(int) const {
    return MString("{") + "clip(color.a-" + GlslFloat(mRef) + ");" + "}\n";
}
MColorClipOPPtr MColorClipAlphaRef::Clone() const {
    return CloneOf(*this);
}

MString MColorClipSqueezeColor::ToString(int layer) const {
    const MString n = Layer(layer);
    return "colorAmbilight(Color,color,gAlphaClip" + n + ".r," + "gAlphaClip" + n + ".g);\n";
}
MColorClipOPPtr MColorClipSqueezeColor::Clone() const {
    return CloneOf(*this);
}

// The colour is written into the text in the short form, white as vec4(1.0,1.0,1.0,1.0), while
// both thresholds stay uniforms.
MString MColorClipBurningColor::ToString(int layer) const {
    const MString n = Layer(layer);
    return "colorBurning(Color,color,vec4(" + Color(mColor, false) + "),gAlphaClip" + n + ".r," + "gAlphaClip" + n +
           ".g);\n";
}
MColorClipOPPtr MColorClipBurningColor::Clone() const {
    return CloneOf(*this);
}

// Passes the layer's sampler itself instead of the sample already taken, and just the first clip
// reference.
MString MColorClipStreamerColor::ToString(int layer) const {
    const MString n = Layer(layer);
    return "colorStreamer(Color,gSampler" + n + ",gAlphaClip" + n + ".r);\n";
}
MColorClipOPPtr MColorClipStreamerColor::Clone() const {
    return CloneOf(*this);
}

MString MColorClipStreamerColorAdd::ToString(int layer) const {
    const MString n = Layer(layer);
    return "colorStreamerAdd(Color,gSampler" + n + ",gAlphaClip" + n + ".r);\n";
}
MColorClipOPPtr MColorClipStreamerColorAdd::Clone() const {
    return CloneOf(*this);
}

}  // namespace Fennibar
