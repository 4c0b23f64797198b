// The premultiplied vertex colour times a glyph's coverage.
uniform sampler2D Param1Texture;

varying vec4 Color;
varying vec2 UV;

void main() {
    gl_FragColor = Color * texture2D(Param1Texture, UV).a;
}
