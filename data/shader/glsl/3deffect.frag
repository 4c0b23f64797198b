// Effect pixels: up to eight texture layers, each sampled at its own moved coordinates (PATCH_UVn works on
// `thisUV`), clipped or recoloured by its clip code (TL_CLIPn, which sees the layer's colour as `color` and in
// gl_FragColor, and the colour so far as `Color`) and merged into the colour so far by its operation (COLOR_OPn,
// one of the functions below). Layer 0 is the base: it tints white. The result is tinted by the vertex colour and,
// with a colour animation, by the blend colour.
varying vec4 VertexColor;
varying vec2 UV;
#ifdef PS_ColorBlendFactor
uniform vec4 gBlendColor_CBF;
#endif

// Drops the pixel where x is negative.
void clip(float x) {
    if (x < 0.0) discard;
}

// How a layer b merges into the colour a below it.
vec4 colorPlus(vec4 a, vec4 b) { return min(a + b, 1.0); }
vec4 color2x(vec4 a, vec4 b) { return min(a + 2.0 * b, 1.0); }
vec4 colorAverage(vec4 a, vec4 b) { return (a + b) * 0.5; }
vec4 colorAlphaBlend(vec4 a, vec4 b) { return vec4(mix(a.rgb, b.rgb, b.a), max(a.a, b.a)); }
vec4 colorSuperBlend(vec4 a, vec4 b) { return 1.0 - (1.0 - a) * (1.0 - b); }
vec4 colorSuperSuperBlend(vec4 a, vec4 b) { return 1.0 - (1.0 - a) * (1.0 - b) * (1.0 - b); }
vec4 colorBlend(vec4 a, vec4 b) { return a * b; }
vec4 colorDeepSuperBlend(vec4 a, vec4 b) { return min(a / max(1.0 - b, 1.0 / 255.0), 1.0); }
vec4 colorDeepColorBlend(vec4 a, vec4 b) { return max(1.0 - (1.0 - a) / max(b, 1.0 / 255.0), 0.0); }
vec4 colorMultiplyx2(vec4 a, vec4 b) { return min(2.0 * a * b, 1.0); }
vec4 colorEqual(vec4 a, vec4 b) { return b; }

// The clip functions of layers: each changes the colour so far.
// Fades the colour so far where the layer's red leaves the band from low to high.
void colorAmbilight(inout vec4 Color, vec4 color, float low, float high) {
    Color.a *= smoothstep(low, max(high, low + 1.0 / 255.0), color.r);
}
// Burns the layer's dark parts away, glowing in the burn colour at the edge between low and high.
void colorBurning(inout vec4 Color, vec4 color, vec4 burn, float low, float high) {
    clip(color.r - low);
    float edge = 1.0 - smoothstep(low, max(high, low + 1.0 / 255.0), color.r);
    Color.rgb = mix(Color.rgb, burn.rgb, edge * burn.a);
}
// A streak of the layer's texture, moved along U by the offset, tints the colour so far ...
void colorStreamer(inout vec4 Color, sampler2D streak, float offset) {
    Color.rgb *= texture2D(streak, UV + vec2(offset, 0.0)).rgb;
}
// ... or lights it up.
void colorStreamerAdd(inout vec4 Color, sampler2D streak, float offset) {
    Color.rgb = min(Color.rgb + texture2D(streak, UV + vec2(offset, 0.0)).rgb * Color.a, 1.0);
}

#ifdef TEXTURE_LAYER0
uniform sampler2D gSampler0;
uniform vec2 gUVTransDML0;
uniform vec4 gAlphaClip0;
uniform mat4 gUVRotate0;
#endif

#ifdef TEXTURE_LAYER1
uniform sampler2D gSampler1;
uniform vec2 gUVTransDML1;
uniform vec4 gAlphaClip1;
uniform mat4 gUVRotate1;
#endif

#ifdef TEXTURE_LAYER2
uniform sampler2D gSampler2;
uniform vec2 gUVTransDML2;
uniform vec4 gAlphaClip2;
uniform mat4 gUVRotate2;
#endif

#ifdef TEXTURE_LAYER3
uniform sampler2D gSampler3;
uniform vec2 gUVTransDML3;
uniform vec4 gAlphaClip3;
uniform mat4 gUVRotate3;
#endif

#ifdef TEXTURE_LAYER4
uniform sampler2D gSampler4;
uniform vec2 gUVTransDML4;
uniform vec4 gAlphaClip4;
uniform mat4 gUVRotate4;
#endif

#ifdef TEXTURE_LAYER5
uniform sampler2D gSampler5;
uniform vec2 gUVTransDML5;
uniform vec4 gAlphaClip5;
uniform mat4 gUVRotate5;
#endif

#ifdef TEXTURE_LAYER6
uniform sampler2D gSampler6;
uniform vec2 gUVTransDML6;
uniform vec4 gAlphaClip6;
uniform mat4 gUVRotate6;
#endif

#ifdef TEXTURE_LAYER7
uniform sampler2D gSampler7;
uniform vec2 gUVTransDML7;
uniform vec4 gAlphaClip7;
uniform mat4 gUVRotate7;
#endif

void main() {
    vec4 Color = vec4(1.0);
    vec4 color;
    vec2 thisUV;
#ifdef TEXTURE_LAYER0
    thisUV = UV;
    PATCH_UV0
    color = texture2D(gSampler0, thisUV);
    gl_FragColor = color;
    TL_CLIP0
    color = gl_FragColor;
    Color *= color;
#endif
#ifdef TEXTURE_LAYER1
    thisUV = UV;
    PATCH_UV1
    color = texture2D(gSampler1, thisUV);
    gl_FragColor = color;
    TL_CLIP1
    color = gl_FragColor;
    Color = COLOR_OP1(Color, color);
#endif
#ifdef TEXTURE_LAYER2
    thisUV = UV;
    PATCH_UV2
    color = texture2D(gSampler2, thisUV);
    gl_FragColor = color;
    TL_CLIP2
    color = gl_FragColor;
    Color = COLOR_OP2(Color, color);
#endif
#ifdef TEXTURE_LAYER3
    thisUV = UV;
    PATCH_UV3
    color = texture2D(gSampler3, thisUV);
    gl_FragColor = color;
    TL_CLIP3
    color = gl_FragColor;
    Color = COLOR_OP3(Color, color);
#endif
#ifdef TEXTURE_LAYER4
    thisUV = UV;
    PATCH_UV4
    color = texture2D(gSampler4, thisUV);
    gl_FragColor = color;
    TL_CLIP4
    color = gl_FragColor;
    Color = COLOR_OP4(Color, color);
#endif
#ifdef TEXTURE_LAYER5
    thisUV = UV;
    PATCH_UV5
    color = texture2D(gSampler5, thisUV);
    gl_FragColor = color;
    TL_CLIP5
    color = gl_FragColor;
    Color = COLOR_OP5(Color, color);
#endif
#ifdef TEXTURE_LAYER6
    thisUV = UV;
    PATCH_UV6
    color = texture2D(gSampler6, thisUV);
    gl_FragColor = color;
    TL_CLIP6
    color = gl_FragColor;
    Color = COLOR_OP6(Color, color);
#endif
#ifdef TEXTURE_LAYER7
    thisUV = UV;
    PATCH_UV7
    color = texture2D(gSampler7, thisUV);
    gl_FragColor = color;
    TL_CLIP7
    color = gl_FragColor;
    Color = COLOR_OP7(Color, color);
#endif
    Color *= VertexColor;
#ifdef PS_ColorBlendFactor
    Color *= gBlendColor_CBF;
#endif
    gl_FragColor = Color;
}
