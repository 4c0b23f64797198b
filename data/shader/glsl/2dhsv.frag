// Dyes the texture with the vertex colour, then fades it to grey.
uniform sampler2D Param1Texture;
uniform float Param2Grey;

varying vec4 Color;
varying vec2 UV;

const vec3 kLuma = vec3(0.299, 0.587, 0.114);

float Value(vec3 color) {
    return max(color.r, max(color.g, color.b));
}

float Saturation(vec3 color) {
    return 1.0 - min(color.r, min(color.g, color.b)) / max(Value(color), 0.001);
}

void main() {
    vec4 texel = texture2D(Param1Texture, UV);
#ifdef EtcAtlasAlphaSupport
    texel.a = texture2D(Param1Texture, UV + vec2(0.0, 0.5)).r;
#endif
    // A saturated dye replaces the hue and keeps the shading; a white one changes nothing.
    vec3 dyed = mix(texel.rgb * Value(Color.rgb), Value(texel.rgb) * Color.rgb, Saturation(Color.rgb));
    gl_FragColor = vec4(mix(dyed, vec3(dot(dyed, kLuma)), clamp(Param2Grey, 0.0, 1.0)), texel.a * Color.a);
}
