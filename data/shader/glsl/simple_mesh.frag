// The vertex colour, times the diffuse texture where the geometry has texture coordinates.
varying vec4 Color;
#ifdef DeclareInputUV
uniform sampler2D gDiffuseSampler;
varying vec2 UV;
#endif

void main() {
#ifdef DeclareInputUV
    gl_FragColor = texture2D(gDiffuseSampler, UV) * Color;
#else
    gl_FragColor = Color;
#endif
}
