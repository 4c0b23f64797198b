/*
 * Wraps Irrlicht scenes on its null video device, so that scene work can be run without a display.
 * One class keeps a tree of empty nodes addressed by index, the other a scene of cubes seen by a
 * camera. A tree must be built before its nodes are moved or animated.
 */
#include "bench/scene/IrrlichtYardstick.h"

#include <irrlicht.h>

#include <vector>

struct IrrlichtTree::Scene {
    irr::IrrlichtDevice* mDevice = irr::createDevice(irr::video::EDT_NULL);
    // Borrowed pointers, as the scene manager owns the nodes.
    std::vector<irr::scene::ISceneNode*> mNodes;
};

IrrlichtTree::IrrlichtTree() : mScene(new Scene) {}

IrrlichtTree::~IrrlichtTree() {
    mScene->mDevice->drop();
}

void IrrlichtTree::Build(int count, int (*parentOf)(int)) {
    irr::scene::ISceneManager* scene = mScene->mDevice->getSceneManager();
    // Empties only the list. Nodes of an earlier tree stay in the scene until Clear() is called.
    mScene->mNodes.clear();
    mScene->mNodes.reserve(count);
    for (int i = 0; i < count; ++i) {
        // parentOf(i) must be less than i, since only earlier nodes exist yet. It isn't asked
        // about node 0, which hangs from the scene's root.
        irr::scene::ISceneNode* parent = i == 0 ? scene->getRootSceneNode() : mScene->mNodes[parentOf(i)];
        mScene->mNodes.push_back(scene->addEmptySceneNode(parent, i));
    }
}

void IrrlichtTree::Clear() {
    mScene->mDevice->getSceneManager()->clear();
    mScene->mNodes.clear();
}

void IrrlichtTree::SetPosition(int node, float x, float y, float z) {
    mScene->mNodes[node]->setPosition({x, y, z});
}

void IrrlichtTree::Animate(unsigned milliseconds) {
    // Starting at node 0 reaches the whole tree, as each visible node updates its absolute
    // position and then its children.
    mScene->mNodes[0]->OnAnimate(milliseconds);
}

struct IrrlichtScene::Scene {
    irr::IrrlichtDevice* mDevice = irr::createDevice(irr::video::EDT_NULL);
    irr::scene::ISceneManager* Manager() const { return mDevice->getSceneManager(); }
};

IrrlichtScene::IrrlichtScene() : mScene(new Scene) {}

IrrlichtScene::~IrrlichtScene() {
    mScene->mDevice->drop();
}

void IrrlichtScene::AddCube(float x, float y, float z, float size) {
    mScene->Manager()->addCubeSceneNode(size, nullptr, -1, {x, y, z});
}

void IrrlichtScene::SetCamera(float eyeX, float eyeY, float eyeZ, float fovY, float aspect, float nearZ, float farZ) {
    // Irrlicht makes a newly added camera the active one, so DrawAll() looks through the latest.
    irr::scene::ICameraSceneNode* camera =
        mScene->Manager()->addCameraSceneNode(nullptr, {eyeX, eyeY, eyeZ}, {0, 0, 0});
    camera->setFOV(fovY);
    camera->setAspectRatio(aspect);
    camera->setNearValue(nearZ);
    camera->setFarValue(farZ);
}

void IrrlichtScene::DrawAll() {
    mScene->Manager()->drawAll();
}

void IrrlichtScene::Clear() {
    // Removes the camera along with the cubes, so it must be set again.
    mScene->Manager()->clear();
}
