// Code-built geometry: debug boxes and spheres, grids, quads. The matrix is the material's first parameter.
uniform mat4 Param0Transform;

attribute vec4 InputPosition;
#ifdef DeclareColor
attribute vec4 InputColor;
#endif
#ifdef DeclareInputUV
attribute vec2 InputUV0;
varying vec2 UV;
#endif
varying vec4 Color;

void main() {
    gl_Position = Param0Transform * vec4(InputPosition.xyz, 1.0);
#ifdef DeclareColor
    Color = InputColor.bgra; // the bytes of a 0xAARRGGBB word
#else
    Color = vec4(1.0);
#endif
#ifdef DeclareInputUV
    UV = InputUV0;
#endif
}
