// The vertex colour, times the diffuse texture when the piece has one (DeclareOutputUV0).
varying vec4 Color;
#ifdef DeclareOutputUV0
uniform sampler2D gDiffuseSampler;
varying vec2 UV;
#endif

void main() {
#ifdef DeclareOutputUV0
    gl_FragColor = texture2D(gDiffuseSampler, UV) * Color;
#else
    gl_FragColor = Color;
#endif
}
