// The edge light in the colour of the node's vertex mask, strongest where the surface turns away.
uniform vec4 gVertexMask;
varying float Edge;

void main() {
    gl_FragColor = vec4(gVertexMask.rgb * Edge, Edge * gVertexMask.a);
}
