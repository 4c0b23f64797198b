// The texture times the premultiplied vertex colour.
uniform sampler2D Param1Texture;

varying vec4 Color;
varying vec2 UV;

void main() {
    vec4 texel = texture2D(Param1Texture, UV);
#ifdef EtcAtlasAlphaSupport
    texel.a = texture2D(Param1Texture, UV + vec2(0.0, 0.5)).r;
#endif
#ifndef PremultipliedTexture
    // Picture files have straight alpha; what the GUI has rendered into a texture has not.
    texel.rgb *= texel.a;
#endif
    gl_FragColor = texel * Color;
}
