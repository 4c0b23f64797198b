// The diffuse texture of a skinned mesh, tinted by the node's vertex colour mask.
uniform vec4 gVertexMask;
#ifdef DeclareInputUV0
uniform sampler2D gDiffuseSampler_OneT;
varying vec2 UV;
#endif

void main() {
#ifdef DeclareInputUV0
    gl_FragColor = texture2D(gDiffuseSampler_OneT, UV) * gVertexMask;
#else
    gl_FragColor = gVertexMask;
#endif
}
