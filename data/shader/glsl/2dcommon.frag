// The texture times the vertex colour.
uniform sampler2D Param1Texture;

varying vec4 Color;
varying vec2 UV;

void main() {
    vec4 texel = texture2D(Param1Texture, UV);
#ifdef EtcAtlasAlphaSupport
    // UV lies in the upper half, which holds the colour; the lower half holds the alpha.
    texel.a = texture2D(Param1Texture, UV + vec2(0.0, 0.5)).r;
#endif
    gl_FragColor = texel * Color;
}
