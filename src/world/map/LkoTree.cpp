/*
 * Turns the file of a linked object into a root node with children directly beneath it, poses the
 * nodes and draws their pieces. Update combines each node's own motion with a placement taken from
 * its parent, while SimpleUpdate uses the placement alone. Both walk the nodes in list order and
 * read the parent's fresh transforms, so the root has to come first, which AddANode sees to.
 * Render just reads the final transforms, so one of the two updates must have run before it.
 */
#include "world/map/LkoTree.h"

#include <cmath>
#include <cstdlib>

#include "draw/Renderer.h"
#include "engine/EngineBase.h"
#include "engine/settings/ConfigManager.h"
#include "world/map/Coordinates.h"
#include "world/map/MapResources.h"

namespace Zandrel {
namespace {

constexpr float kRadiansPerDegree = 0.01745f;
constexpr float kSecondsPerMillisecond = 0.001f;

// Times of the game day.
constexpr int kEarliestLampOn = 6'745'000;
constexpr int kEarliestLampOff = 745'000;
constexpr int kLampTimeSpread = 10'000;

// Points are row vectors here, with the translation in the third row. In a product the left matrix
// therefore acts first.
QVMATRIX3 Placement(const FPOINT& translation, float scale = 1) {
    return {{{scale, 0, 0}, {0, scale, 0}, {translation.x, translation.y, 1}}};
}

FPOINT Transformed(FPOINT point, const QVMATRIX3& transform) {
    return *QVVec3TransformCoord(&point, &point, &transform);
}

QVMATRIX3 RootPlacement(const LkoTreeNode& root, const CPOINT& origin, float scale) {
    return Placement((root.position - origin.ToFloat()) * scale, scale);
}

// Shifts the picture by minus its centre before localTransform acts, so that turning, shearing and
// scaling all happen about the centre.
void SetFinalTransform(LkoTreeNode& node) {
    node.localTransform.Translation(node.finalTransform, -node.centre.ToFloat().x, -node.centre.ToFloat().y);
}

/// Moves `value` on, and turns round at a limit. The gust's `factor` scales both the speed and the limits.
template <class Speed>
void Oscillate(float& value, Speed& speed, float low, float high, float seconds, float factor) {
    value += seconds * static_cast<float>(speed) * factor;
    // With a factor of 2 and a high limit of 10, a value of 27 is set to 20. As a gust dies down
    // the limits shrink, and a value left outside is pulled in at the next step. Setting the sign
    // through abs, not by negation, makes the speed point inwards however often a limit is hit in
    // a row.
    if (value > factor * high) {
        value = factor * high;
        speed = -std::abs(speed);
    } else if (value < factor * low) {
        value = factor * low;
        speed = std::abs(speed);
    }
}

/// Advances a node's own motion and answers its transform.
QVMATRIX3 Move(LkoTreeNode& node, float seconds, float factor) {
    // A reference, because Oscillate stores the turned speed in the node for the next call.
    LkoMotion& motion = node.motion;
    if (motion.kind == LkoMotion::kSwing) {
        Oscillate(node.angle, motion.angleSpeed, motion.minAngle, motion.maxAngle, seconds, factor);
        const float sine = std::sin(node.angle * kRadiansPerDegree);
        const float cosine = std::cos(node.angle * kRadiansPerDegree);
        return {{{cosine, sine, 0}, {-sine, cosine, 0}, {0, 0, 1}}};
    }
    if (motion.kind == LkoMotion::kStretch) {
        const auto amplitude = static_cast<float>(motion.stretchAmplitude);
        Oscillate(node.stretch, motion.stretchSpeed, -amplitude, amplitude, seconds, factor);
        // A shear along x grows with the height, one along y with the width. At a height of 200, a
        // stretch of 10 and a factor of 1, a point 100 below the centre moves 5 to the right and
        // one 100 above it 5 to the left. A length of zero gives no shear instead of a division by
        // zero.
        const int length = motion.stretchAxis == 0 ? node.height : node.width;
        QVMATRIX3 shear = Placement({});
        (motion.stretchAxis == 0 ? shear.m[1][0] : shear.m[0][1]) =
            length != 0 ? factor * node.stretch / static_cast<float>(length) : 0;
        return shear;
    }
    // Any kind that is neither swing nor stretch ends here. The axes oscillate independently, each
    // with its own speed and limits.
    Oscillate(node.move.x, motion.moveSpeed.x, motion.moveMin.x, motion.moveMax.x, seconds, factor);
    Oscillate(node.move.y, motion.moveSpeed.y, motion.moveMin.y, motion.moveMax.y, seconds, factor);
    return Placement(node.move);
}

// Needs a parent whose transforms are already those of this update. kFollowPlace goes through the
// parent's parentTransform and so ignores the parent's own motion. kFollowPosition lets the offset
// move with the parent, but the node itself does not turn. kFollowAll also takes over the parent's
// turn or shear, and its scale with it, which is why only the first two pass `scale`.
void FollowParent(LkoTreeNode& node, float scale) {
    const LkoTreeNode& parent = *node.parent;
    switch (node.motion.link) {
        case LkoMotion::kFollowPlace:
            node.parentTransform = Placement(Transformed(node.position, parent.parentTransform), scale);
            break;
        case LkoMotion::kFollowPosition:
            node.parentTransform = Placement(Transformed(node.position, parent.localTransform), scale);
            break;
        case LkoMotion::kFollowAll:
            parent.localTransform.Translation(node.parentTransform, node.position.x, node.position.y);
            break;
    }
}

void Describe(LkoTreeNode& node, const PLANTPICINFO& item) {
    node.width = item.width;
    node.height = item.height;
    // The pivot counts from the middle of the picture: at 100 by 60, a pivot of (0, 20) gives a
    // centre of (50, 50).
    node.centre = Bounded(item.pivot) + Bounded(CPOINT(item.width / 2, item.height / 2));
    node.motion = item.motion;
    node.motion.stretchSpeed = Bounded(item.motion.stretchSpeed);
    node.isLamp = item.flags & PLANTPICINFO::kLamp;
}

}  // namespace

bool LkoTreeNode::IsShownAt(int time) const {
    if (!isLamp) return true;
    // Bright hours may run past the end of the day. From 6'750'000 to 750'000 a lamp is shown at
    // 7'000'000 and at 100'000, but not at 3'000'000.
    return brightStart <= brightEnd ? time >= brightStart && time <= brightEnd
                                    : time >= brightStart || time <= brightEnd;
}

float LkoTreeNodeList::AdvanceGust(float seconds) {
    if (!gust.enabled) return 1;
    if (gust.continuous) return gust.peak;
    if (gust.timeLeft <= 0) return 1;
    // Falls in a straight line: with a peak of 2 and a duration of 3, the factor is 2 with 3
    // seconds left and 1.5 with 1.5 left. The time is taken off afterwards, so a fresh gust starts
    // at its full peak.
    const float factor = (gust.peak - 1) * gust.timeLeft / gust.duration + 1;
    gust.timeLeft -= seconds;
    return factor;
}

void LkoTreeNodeList::Update(int elapsed, int originX, int originY, float scale) {
    const float seconds = static_cast<float>(elapsed) * kSecondsPerMillisecond;
    // Once per update, not per node, as each call uses up gust time and all nodes must share one
    // factor.
    const float factor = AdvanceGust(seconds);
    for (LkoTreeNode* node : mNodes) {
        const QVMATRIX3 motion = Move(*node, seconds, factor);
        if (node->parent) {
            FollowParent(*node, scale);
        } else {
            node->parentTransform = RootPlacement(*node, {originX, originY}, scale);
        }
        node->localTransform = motion * node->parentTransform;
        SetFinalTransform(*node);
    }
}

// Angles, stretches, moves and speeds stay untouched, and the kind of link plays no part. Children
// get the scale through the root's localTransform.
void LkoTreeNodeList::SimpleUpdate(int, int originX, int originY, float scale) {
    for (LkoTreeNode* node : mNodes) {
        node->localTransform = node->parent ? node->parent->localTransform * Placement(node->position)
                                            : RootPlacement(*node, {originX, originY}, scale);
        SetFinalTransform(*node);
    }
}

void LkoTreeNodeList::RandomBrightTime() {
    for (LkoTreeNode* node : mNodes) {
        if (!node->isLamp) continue;
        // Start times fall between 6'745'000 and 6'754'999.
        node->brightStart = kEarliestLampOn + static_cast<int>(lrand48() % kLampTimeSpread);
        node->brightEnd = kEarliestLampOff + static_cast<int>(lrand48() % kLampTimeSpread);
    }
}

std::unique_ptr<LkoTree> LkoTree::Build(EngineBase* engine, const PLinkedObject& file, const SubMap::ObjInfo& placement,
                                        const ImageFinder& findImage) {
    if (file.rootIndex < 0 || file.rootIndex >= std::ssize(file.items)) return nullptr;
    const PLANTPICINFO& rootItem = file.items[file.rootIndex];
    if (!findImage(rootItem.picture)) return nullptr;

    const CPOINT origin = Bounded(placement.anchor) - Bounded(file.reference);
    auto tree = std::make_unique<LkoTree>(engine);
    // Made before the loop, since items ahead of the root in the file already need its address.
    // The store is a deque that grows at its end, so such addresses stay valid.
    LkoTreeNode& root = tree->NewNode();
    for (const PLANTPICINFO& item : file.items) {
        const LoadingPicResrc* const image = findImage(item.picture);
        if (!image) continue;
        // Compares addresses, so both the loop variable and rootItem must remain references into
        // file.items.
        const bool isRoot = &item == &rootItem;
        LkoTreeNode& node = isRoot ? root : tree->NewNode();
        Describe(node, item);
        node.parent = isRoot ? nullptr : &root;
        // With an origin of (500, 300) and a centre of (50, 50), the root lies at (550, 350). A
        // child's link point of (80, 10) and a root pivot of (0, 20) give the offset (80, -10).
        node.position = (isRoot ? origin + node.centre : Bounded(item.linkPoint) - Bounded(rootItem.pivot)).ToFloat();
        for (size_t i = 0; i < image->pieces.size(); ++i) {
            tree->AddANode({image->pieces[i], image->img.pieces[i].ToFloat(), &node}, isRoot);
        }
    }
    tree->SetColor(placement.color);
    tree->RandomBrightTime();
    tree->mRect = Bounded(placement.rect);
    // Needs mRect, so that is set first.
    tree->mSortBase = SortBaseAt(origin, file.base[0], file.base[2], tree->mRect);
    return tree;
}

void LkoTree::AddANode(const Region::LkoEle& element, bool isRoot) {
    // Elements keep the order of the file, which is the order of drawing; only mNodes is
    // rearranged for the updates.
    mElements.push_back(element);
    // Lists a node once, however many pieces it has. Searching from the back finds a child's node
    // at once, as Build adds the pieces of a node in a row.
    if (std::find(mNodes.rbegin(), mNodes.rend(), element.node) != mNodes.rend()) return;
    mNodes.insert(isRoot ? mNodes.begin() : mNodes.end(), element.node);
}

bool LkoTree::CheckNeedDraw(const FRECT& picture, const QVMATRIX3& transform, const CRECT& view) {
    const FPOINT corners[] = {{picture.left, picture.top},
                              {picture.left, picture.bottom},
                              {picture.right, picture.bottom},
                              {picture.right, picture.top}};
    return std::any_of(std::begin(corners), std::end(corners),
                       [&](const FPOINT& corner) { return view.ToFloat().PtInRect(Transformed(corner, transform)); });
}

bool LkoTree::Render(Canvas*, bool mid) {
    const ConfigManager* const config = mEngine->GetConfigManager();
    if (config && !config->IsRenderNightEffectWithRenderTarget()) return false;

    const CRECT view = mEngine->GetViewport();
    const float scale = mEngine->GetWorldScale();
    // For a view at (100, 50) and a scale of 2, the translation is (-200, -100), which takes the
    // world point (110, 60) to (20, 20).
    const QVMATRIX3 worldToScreen = Placement(view.LeftTop().ToFloat() * -scale, scale);
    const auto time = static_cast<int>(mEngine->GetGameTime());
    const QVCOLOR color = GetDrawColor(mid);
    for (const auto& [picture, rect, node] : mElements) {
        // Node transforms lead to world pixels, as the view does, so the test comes before
        // worldToScreen is applied.
        if (!node->IsShownAt(time) || !CheckNeedDraw(rect, node->finalTransform, view)) continue;
        const QVMATRIX3 transform = node->finalTransform * worldToScreen;
        mEngine->GetRenderer()->DrawPicture(
            {.handle = picture->handle, .pRect = &rect, .pMatrix = &transform, .pColor = &color, .colorCount = 1});
    }
    return true;
}

}  // namespace Zandrel
