// The scene seen through the distortion map; see docs/formats/distortion.md.
// Uniforms are set by their place in name order: the scene first, then the map.
uniform sampler2D Param0Scene;
uniform sampler2D Param1Distortion;

varying vec2 UV;

// The largest displacement, as a fraction of the screen.
const float kMaxDisplacement = 0.0625;

void main() {
    vec4 map = texture2D(Param1Distortion, UV);
    vec2 displacement = (map.rg * 2.0 - 1.0) * map.a * kMaxDisplacement;
    gl_FragColor = vec4(texture2D(Param0Scene, UV + displacement).rgb, 1.0);
}
