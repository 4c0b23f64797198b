// Effect vertices: position, texture coordinates and a 0xAARRGGBB colour, tinted by the node's colour mask.
uniform mat4 gWorldViewProjMatrix_EP;
uniform vec4 gVertexMask;

attribute vec4 InputPosition;
#ifdef DeclareColor
attribute vec4 InputColor;
#endif
#ifdef DeclareInputUV0
attribute vec2 InputUV0;
#endif

varying vec4 VertexColor;
varying vec2 UV;

void main() {
    gl_Position = gWorldViewProjMatrix_EP * vec4(InputPosition.xyz, 1.0);
#ifdef DeclareColor
    VertexColor = InputColor.bgra * gVertexMask;  // the bytes of a 0xAARRGGBB word
#else
    VertexColor = gVertexMask;
#endif
#ifdef DeclareInputUV0
    UV = InputUV0;
#else
    UV = vec2(0.0);
#endif
}
