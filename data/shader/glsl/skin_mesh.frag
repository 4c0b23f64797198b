// The diffuse texture of a skinned mesh, tinted by the node's vertex colour mask. The material asks for the texture
// (DeclareOutputUV0); without one the mesh wears the mask alone.
uniform vec4 gVertexMask;
#ifdef DeclareOutputUV0
uniform sampler2D gDiffuseSampler_OneT;
varying vec2 UV;
#endif

void main() {
#ifdef DeclareOutputUV0
    gl_FragColor = texture2D(gDiffuseSampler_OneT, UV) * gVertexMask;
#else
    gl_FragColor = gVertexMask;
#endif
}
