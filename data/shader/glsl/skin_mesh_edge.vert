// The edge-light pass of skinned meshes: the skinned normal, seen from the camera, lights the silhouette.
uniform mat4 gWorldViewProjMatrix;
uniform vec4 gBonePalette[108];

attribute vec4 InputPosition;
attribute vec4 InputBoneWeight;
attribute vec4 InputBoneIndex;
#ifdef DeclareNormal
attribute vec3 InputNormal;
#endif

varying float Edge;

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
#ifdef DeclareNormal
    vec3 facing = normalize((gWorldViewProjMatrix * vec4(Skinned(vec4(InputNormal, 0.0)), 0.0)).xyz);
    Edge = pow(1.0 - abs(facing.z), 2.0);
#else
    Edge = 0.0;
#endif
}
