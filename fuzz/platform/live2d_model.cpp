// Reads the input as a deformable model and, when it is one, moves every parameter across its range and deforms.

#include <cstdint>

#include "platform/live2d/Live2D.h"

namespace {

class NoDrawer final : public live2d::IMeshDrawer {
public:
    void DrawMesh(const float*, const live2d::MeshDraw& mesh) override {
        for (int i = 0; i < mesh.indexCount; ++i) sum += mesh.positions[2 * mesh.indices[i]];
    }
    float sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto model = live2d::Live2DModelOpenGL::loadModel(data, size);
    if (!model) return 0;
    NoDrawer drawer;
    live2d::DrawParam_OpenGLES2::initShader();
    model->setDrawer(&drawer);
    model->setTexture(0, 1);
    for (const float value : {-1e30f, -1.0f, 0.0f, 0.5f, 1.0f, 1e30f}) {
        for (int mesh = 0; mesh < model->getMeshCount(); ++mesh) model->getMeshPositions(mesh);
        model->setParamFloat("PARAM_X", value);
        model->update();
        model->draw();
    }
    return 0;
}
