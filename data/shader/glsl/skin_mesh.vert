// Skinned mesh vertices: each vertex blends up to four bones of its sub-mesh's palette. A palette entry is three
// rows, the first three columns of the bone's (offset x to-world) matrix, so a row-vector point (x, y, z, 1) lands at
// (dot(row0, p), dot(row1, p), dot(row2, p)). Bone indices are the vertex's bytes, unnormalised. The texture
// coordinates go on to the pixels when the material has a texture (DeclareOutputUV0).
uniform mat4 gWorldViewProjMatrix;
uniform vec4 gBonePalette[108];

attribute vec4 InputPosition;
attribute vec4 InputBoneWeight;
attribute vec4 InputBoneIndex;
#ifdef DeclareInputUV0
attribute vec2 InputUV0;
#endif
#ifdef DeclareOutputUV0
varying vec2 UV;
#endif

vec3 Skinned(vec4 point) {
    vec3 blended = vec3(0.0);
    for (int k = 0; k < 4; ++k) {
        int row = int(InputBoneIndex[k] + 0.5) * 3;
        vec3 moved = vec3(dot(gBonePalette[row], point), dot(gBonePalette[row + 1], point),
                          dot(gBonePalette[row + 2], point));
        blended += InputBoneWeight[k] * moved;
    }
    return blended;
}

void main() {
    gl_Position = gWorldViewProjMatrix * vec4(Skinned(vec4(InputPosition.xyz, 1.0)), 1.0);
#if defined(DeclareOutputUV0) && defined(DeclareInputUV0)
    UV = InputUV0;
#elif defined(DeclareOutputUV0)
    UV = vec2(0.0);  // a mesh without texture coordinates takes the texture's corner
#endif
}
