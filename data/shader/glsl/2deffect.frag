// Combines the texture with the vertex colour as a QVTOP_ define says. The alphas always multiply.
uniform sampler2D Param1Texture;

varying vec4 Color;
varying vec2 UV;

vec4 Texel() {
#ifdef EtcAtlasAlphaSupport
    // UV spans the picture, whose colour is in the texture's upper half and its alpha in the lower.
    vec2 upper = vec2(UV.x, UV.y * 0.5);
    return vec4(texture2D(Param1Texture, upper).rgb, texture2D(Param1Texture, upper + vec2(0.0, 0.5)).r);
#else
    return texture2D(Param1Texture, UV);
#endif
}

vec3 Combine(vec3 texel, vec3 color) {
#if defined(QVTOP_SELECTARG1)
    return texel;
#elif defined(QVTOP_SELECTARG2)
    return color;
#elif defined(QVTOP_ADD)
    return texel + color;
#elif defined(QVTOP_SUBTRACT)
    return texel - color;
#elif defined(QVTOP_ADDSMOOTH)
    return texel + color - texel * color;
#elif defined(QVTOP_ADDSIGNED)
    return texel + color - 0.5;
#elif defined(QVTOP_MODULATE2X)
    return texel * color * 2.0;
#else
    return texel * color;
#endif
}

void main() {
    vec4 texel = Texel();
    gl_FragColor = vec4(Combine(texel.rgb, Color.rgb), texel.a * Color.a);
}
