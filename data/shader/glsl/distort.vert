// The screen quad, already in clip space. Defines are spliced in after this first line.
attribute vec4 InputPosition;
attribute vec2 InputUV0;

varying vec2 UV;

void main() {
    gl_Position = InputPosition;
    // The quad has v = 1 along the bottom edge; a render target's rows start at the bottom.
    UV = vec2(InputUV0.x, 1.0 - InputUV0.y);
}
