// Textured 2D vertices. Defines are spliced in after this first line.
// Uniforms are set by their place in name order: the matrix first, then the texture, then the rest.
uniform mat4 Param0Transform;

attribute vec4 InputPosition;
attribute vec4 InputColor;
attribute vec2 InputUV0;

varying vec4 Color;
varying vec2 UV;

void main() {
    gl_Position = Param0Transform * InputPosition;
    Color = InputColor.bgra; // the bytes of a 0xAARRGGBB word
    UV = InputUV0;
}
