#include "gui/device/DeviceGeometryBuffer.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "base/math/MVector3.h"
#include "engine/geometry/Geometry.h"
#include "gui/core/rendering/IAdapter.h"
#include "gui/core/rendering/Vertex.h"
#include "gui/core/system/System.h"
#include "gui/core/window/Window.h"
#include "gui/device/DeviceRenderer.h"
#include "gui/device/DeviceTexture.h"
#include "render/RSI.h"
#include "render/materials/Material.h"

namespace Gui {

using namespace Fennibar;

namespace {

bool isTurn(const Vector3& degrees) {
    constexpr float kLeastSquaredAngle = 0.1f;
    return degrees.x * degrees.x + degrees.y * degrees.y + degrees.z * degrees.z > kLeastSquaredAngle;
}

bool isScaling(const Vector3& scale) {
    constexpr float kTolerance = 0.0001f;
    return std::abs(scale.x - 1) > kTolerance || std::abs(scale.y - 1) > kTolerance;
}

MMatrix product(const MMatrix& first, const MMatrix& second) {
    MMatrix result;
    MatrixMultiply(result, first, second);
    return result;
}

Vector2 transform(const Vector2& point, const MMatrix& matrix) {
    const MVector4 result = matrix.TransformPoint3({point.x, point.y, 0});
    return {result.x, result.y};
}

SPixelRect toPixels(const Rect& area) {
    using Zandrel::TruncateToInt;
    return {TruncateToInt(area.left), TruncateToInt(area.top), TruncateToInt(area.right), TruncateToInt(area.bottom)};
}

}  // namespace

DeviceGeometryBuffer::DeviceGeometryBuffer(DeviceRenderer& renderer) : mRenderer(renderer) {}

DeviceGeometryBuffer::~DeviceGeometryBuffer() {
    mEffect.reset();
    for (DeviceTexture* texture : mTexturesUsed) texture->removeUser(*this);
}

// ---- Filling

void DeviceGeometryBuffer::appendGeometry(const Vertex* vertices, unsigned count) {
    const bool loading = mActiveTexture && mActiveTexture->isLoading();
    if (mBatches.empty() || mBatches.back().texture != mActiveTexture || mBatches.back().needsTexelScaling != loading) {
        mBatches.push_back({mActiveTexture, 0, loading});
    }
    mBatches.back().vertexCount += count;
    for (const Vertex& vertex : std::span(vertices, count)) {
        const Vector3 position = vertex.position + mTranslation;
        mVertices.push_back({position.x, position.y, position.z, vertex.colour_val.getARGB(), vertex.tex_coords.x,
                             vertex.tex_coords.y});
    }
}

void DeviceGeometryBuffer::setActiveTexture(Texture* texture) {
    mActiveTexture = static_cast<DeviceTexture*>(texture);
    if (!texture || std::find(mTexturesUsed.begin(), mTexturesUsed.end(), texture) != mTexturesUsed.end()) return;
    mTexturesUsed.push_back(mActiveTexture);
    mActiveTexture->addUser(*this);
}

Texture* DeviceGeometryBuffer::getActiveTexture() const {
    return mActiveTexture;
}

void DeviceGeometryBuffer::reset() {
    mBatches.clear();
    mVertices.clear();
    mActiveTexture = nullptr;
}

void DeviceGeometryBuffer::forgetTexture(const DeviceTexture& texture) {
    std::erase(mTexturesUsed, &texture);
    if (mActiveTexture == &texture) mActiveTexture = nullptr;
    for (Batch& batch : mBatches) {
        if (batch.texture != &texture) continue;
        batch.texture = nullptr;
        if (mOwner) mOwner->invalidate();
    }
}

bool DeviceGeometryBuffer::isImageLoadFinish() const {
    return std::none_of(mBatches.begin(), mBatches.end(),
                        [](const Batch& batch) { return batch.texture && batch.texture->isLoading(); });
}

void DeviceGeometryBuffer::setMaterial(const String& name) {
    mMaterial = MaterialManager::GetInstance()->GetMaterial(name.toUtf8());
}

String DeviceGeometryBuffer::getMaterial() const {
    return mMaterial ? String(mMaterial->GetName().c_str()) : String();
}

// ---- The transform

void DeviceGeometryBuffer::setParent(GeometryBuffer* parent) {
    change(mParent, static_cast<const DeviceGeometryBuffer*>(parent));
}

MMatrix DeviceGeometryBuffer::calculateOwnMatrix() const {
    constexpr float kRadiansPerDegree = 0.017453f;
    const Vector3 centre = mTranslation + mPivot;
    const Vector3 radians = mRotation * kRadiansPerDegree;

    MMatrix toOrigin, scale, rotation, back;
    MatrixTranslation(toOrigin, -centre.x, -centre.y, -centre.z);
    scale.m[0][0] = mScale.x;
    scale.m[1][1] = mScale.y;
    scale.m[2][2] = mScale.z;
    MatrixRotationYawPitchRoll(rotation, radians.y, radians.x, radians.z);
    MatrixTranslation(back, centre.x, centre.y, centre.z);
    return product(product(product(toOrigin, scale), rotation), back);
}

void DeviceGeometryBuffer::updateMatrix() const {
    const unsigned parentVersion = mParent ? mParent->mMatrixVersion : 0;
    if (mMatrixValid && parentVersion == mParentMatrixVersion) return;

    mMatrix = mParent ? mParent->mMatrix : std::nullopt;
    if (isTurn(mRotation) || isScaling(mScale)) {
        mMatrix = mMatrix ? product(calculateOwnMatrix(), *mMatrix) : calculateOwnMatrix();
    }
    mMatrixValid = true;
    mParentMatrixVersion = parentVersion;
    ++mMatrixVersion;
}

void DeviceGeometryBuffer::updateMatrixChain() const {
    if (mParent) mParent->updateMatrixChain();
    updateMatrix();
}

Vector2 DeviceGeometryBuffer::unprojectPoint(const Vector2& point) const {
    // Drawing meets the parents first; a touch may come before any of them has been drawn.
    updateMatrixChain();
    MMatrix inverse;
    return mMatrix && MatrixInverse(inverse, *mMatrix) ? transform(point, inverse) : point;
}

// ---- Drawing

Rect DeviceGeometryBuffer::calculateScissor() const {
    Rect area = mClippingRegion;
    if (mOwner) area.offset(mOwner->getUnclippedOuterRect().getPosition());
    if (const MMatrix* outer = mParent ? mParent->getMatrix() : nullptr) {
        const Vector2 topLeft = transform({area.left, area.top}, *outer);
        const Vector2 bottomRight = transform({area.right, area.bottom}, *outer);
        area = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }
    IAdapter* adapter = System::getSingleton().GetAdapter();
    return adapter ? adapter->LogicToScreen(area) : area;
}

void DeviceGeometryBuffer::applyClipping() const {
    if (mUseHardwareClipping) {
        mRenderer.FlushDraw();
        const SPixelRect scissor = toPixels(calculateScissor());
        RSISetScissorRect(scissor.left, scissor.top, scissor.right, scissor.bottom);
    }
    mRenderer.setUseHardwareClip(mUseHardwareClipping);
}

void DeviceGeometryBuffer::drawBatches() const {
    GUIVertex* next = mVertices.data();
    for (Batch& batch : mBatches) {
        const std::span vertices(next, batch.vertexCount);
        next += batch.vertexCount;
        if (!batch.texture || !batch.texture->getEngineTexture()) continue;

        if (std::exchange(batch.needsTexelScaling, false)) {
            const Vector2& scaling = batch.texture->getTexelScaling();
            for (GUIVertex& vertex : vertices) {
                vertex.u *= scaling.x;
                vertex.v *= scaling.y;
            }
        }
        mRenderer.DrawImage(*batch.texture, vertices, getMatrix(), mMaterial);
    }
}

void DeviceGeometryBuffer::draw() const {
    updateMatrix();
    applyClipping();

    const int passCount = mEffect ? mEffect->getPassCount() : 1;
    for (int pass = 0; pass < passCount; ++pass) drawBatches();

    if (mEffect) {
        const SPixelRect scissor = toPixels(calculateScissor());
        mEffect->setScissor(scissor.left, scissor.top, scissor.right, scissor.bottom);
        mEffect->performPostRenderFunctions(*this);
    }
    if (mFlushAfterDraw || mRenderer.getUseHardwareClip()) mRenderer.FlushDraw();
}

}  // namespace Gui
