#pragma once

#include "base/math/MColor.h"
#include "base/memory/MRefCountPtr.h"
#include "base/stream/MStream.h"
#include "scene/material/MMaterialSchemeFactory.h"

namespace Fennibar {

class IMColorClipOP;
using MColorClipOPPtr = MSafeRefCountPtr<IMColorClipOP>;

/// How a texture layer discards or recolours its pixels: a line of GLSL for the effect shader, which declares
/// `color` (the layer's sample), `Color` (the colour so far), the layer's uniforms gAlphaClipN and gSamplerN, `clip`
/// and the colour functions that the fragments name. Numbers are always written as GLSL float literals.
class IMColorClipOP {
public:
    using ETextureClipMode = MMaterialSchemeFactory::ETextureClipMode;

    virtual ~IMColorClipOP() = default;

    virtual ETextureClipMode GetClipMode() const = 0;
    /// The fragment for texture layer `layer`; empty for an operation that does nothing.
    virtual MString ToString(int layer) const = 0;
    /// The parameters, in the stream's direction; the mode before them is the stream operator's.
    virtual void Serialize(MStream& stream) = 0;
    virtual MColorClipOPPtr Clone() const = 0;

    /// A new operation of the mode with its defaults; a mode outside 0 to 9 asserts.
    static MColorClipOPPtr Create(ETextureClipMode mode);
};

/// The mode as a u32, then the parameters. Reading makes the operation of the mode; writing asserts that there is
/// one.
MStream& operator<<(MStream& stream, MColorClipOPPtr& operation);

class MColorClipNoOP : public IMColorClipOP {
public:
    ETextureClipMode GetClipMode() const override { return MMaterialSchemeFactory::kClipNone; }
    MString ToString(int layer) const override;
    void Serialize(MStream&) override {}
    MColorClipOPPtr Clone() const override;
};

/// Discards where the red channel is below the reference.
class MColorClipRefOP : public IMColorClipOP {
public:
    ETextureClipMode GetClipMode() const override { return MMaterialSchemeFactory::kClipRef; }
    MString ToString(int layer) const override;
    void Serialize(MStream& stream) override { stream << mRef; }
    MColorClipOPPtr Clone() const override;

    float mRef = 0;
};

/// Discards where the grey value is below the minimum and doubles the colour where it lies within the range.
class MColorClipHightLight : public IMColorClipOP {
public:
    ETextureClipMode GetClipMode() const override { return MMaterialSchemeFactory::kClipHighLight; }
    MString ToString(int layer) const override;
    void Serialize(MStream& stream) override { stream << mMin << mMax; }
    MColorClipOPPtr Clone() const override;

    float mMin = 0;
    float mMax = 1;
};

/// Discards like the highlight and paints one colour where red lies within the range.
class MColorClipChangeColor : public MColorClipHightLight {
public:
    ETextureClipMode GetClipMode() const override { return MMaterialSchemeFactory::kClipChangeColor; }
    MString ToString(int layer) const override;
    void Serialize(MStream& stream) override;
    MColorClipOPPtr Clone() const override;

    MLinearColor mColor{1, 1, 1, 1};
};

/// Discards where red is below either of the layer's two clip references.
class MColorClipDissolveOP : public IMColorClipOP {
public:
    ETextureClipMode GetClipMode() const override { return MMaterialSchemeFactory::kClipDissolve; }
    MString ToString(int layer) const override;
    void Serialize(MStream&) override {}
    MColorClipOPPtr Clone() const override;
};

/// Discards where alpha is below the reference.
class MColorClipAlphaRef : public IMColorClipOP {
public:
    ETextureClipMode GetClipMode() const override { return MMaterialSchemeFactory::kClipAlphaRef; }
    MString ToString(int layer) const override;
    void Serialize(MStream& stream) override { stream << mRef; }
    MColorClipOPPtr Clone() const override;

    float mRef = 0;
};

class MColorClipSqueezeColor : public IMColorClipOP {
public:
    ETextureClipMode GetClipMode() const override { return MMaterialSchemeFactory::kClipSqueezeColor; }
    MString ToString(int layer) const override;
    void Serialize(MStream&) override {}
    MColorClipOPPtr Clone() const override;
};

class MColorClipBurningColor : public IMColorClipOP {
public:
    ETextureClipMode GetClipMode() const override { return MMaterialSchemeFactory::kClipBurningColor; }
    MString ToString(int layer) const override;
    void Serialize(MStream& stream) override { stream << mColor; }
    MColorClipOPPtr Clone() const override;

    MLinearColor mColor{1, 1, 1, 1};
};

class MColorClipStreamerColor : public IMColorClipOP {
public:
    ETextureClipMode GetClipMode() const override { return MMaterialSchemeFactory::kClipStreamerColor; }
    MString ToString(int layer) const override;
    void Serialize(MStream&) override {}
    MColorClipOPPtr Clone() const override;
};

class MColorClipStreamerColorAdd : public MColorClipStreamerColor {
public:
    ETextureClipMode GetClipMode() const override { return MMaterialSchemeFactory::kClipStreamerColorAdd; }
    MString ToString(int layer) const override;
    MColorClipOPPtr Clone() const override;
};

/// A number as a GLSL float literal: six significant digits, or with `fixed` six decimals; a negative one in
/// parentheses, so that it may follow a minus; what is not finite as the nearest finite float.
MString GlslFloat(float value, bool fixed = false);

}  // namespace Fennibar
