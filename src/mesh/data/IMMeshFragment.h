#pragma once

namespace Fennibar {

/// One drawable range of a mesh (a sub-mesh): the vertices it uses, the triangles it draws and its material. Owned by
/// the mesh that holds it.
class IMMeshFragment {
public:
    virtual ~IMMeshFragment() = default;

    virtual int GetVertexBase() const = 0;
    virtual int GetVertexNum() const = 0;
    /// The first index it draws, counted in indices.
    virtual int GetIndexBase() const = 0;
    virtual int GetNumPrimitives() const = 0;
    virtual int GetMaterialID() const = 0;
};

}  // namespace Fennibar
