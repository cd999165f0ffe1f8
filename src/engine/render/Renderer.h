#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace lapline {

// Something drawn: its material (one per renderer, so recolouring one node leaves the others)
// and its box in its own space. Disabled renderers are not drawn.
class Renderer : public Component {
public:
    Material& material() { return material_; }
    const Material& material() const { return material_; }
    void setMaterial(Material m) { material_ = std::move(m); }

    const Bounds& localBounds() const { return localBounds_; }
    void setLocalBounds(Bounds b) { localBounds_ = b; }
    // The world-space box around the local box as placed by the transform.
    Bounds bounds() const;

    // Static geometry never moves once the scene is built; it is merged with the other static
    // geometry of the same look into a few large draws.
    bool isStatic() const { return static_; }
    void setStatic(bool s) { static_ = s; }

private:
    Material material_;
    bool static_ = false;
    Bounds localBounds_{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
};

// A renderer that draws a mesh; its local box follows the mesh.
class MeshRenderer : public Renderer {
public:
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> mesh);

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace lapline
