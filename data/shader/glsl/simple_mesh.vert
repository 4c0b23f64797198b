// Code-built geometry: debug boxes and spheres, grids, quads. The matrix is the material's first parameter. The
// texture coordinates go on to the pixels when the piece has a texture (DeclareOutputUV0).
uniform mat4 Param0Transform;

attribute vec4 InputPosition;
#ifdef DeclareColor
attribute vec4 InputColor;
#endif
#ifdef DeclareInputUV0
attribute vec2 InputUV0;
#endif
#ifdef DeclareOutputUV0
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
#if defined(DeclareOutputUV0) && defined(DeclareInputUV0)
    UV = InputUV0;
#elif defined(DeclareOutputUV0)
    UV = vec2(0.0);  // geometry without texture coordinates takes the texture's corner
#endif
}
