// Untextured 2D vertices.
uniform mat4 Param0Transform;

attribute vec4 InputPosition;
attribute vec4 InputColor;

varying vec4 Color;

void main() {
    gl_Position = Param0Transform * InputPosition;
    Color = InputColor.bgra; // the bytes of a 0xAARRGGBB word
}
