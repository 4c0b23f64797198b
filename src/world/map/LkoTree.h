#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "world/map/MapObject.h"
#include "world/map/format/MapObjs.h"
#include "world/map/format/ObjectFiles.h"

namespace Zandrel {

struct PicResrc;

/// An element picture, and the shared picture of each of its pieces.
struct LoadingPicResrc {
    PImg img;
    std::vector<PicResrc*> pieces;
};

/// One picture of a linked object, with the state of its motion.
struct LkoTreeNode {
    /// Whether it is drawn at a time of the game day: a lamp only in its bright hours.
    bool IsShownAt(int time) const;

    const LkoTreeNode* parent = nullptr;  ///< Null for the root.
    /// Of the root, its centre's place in the world; of a child, its offset from the root.
    FPOINT position;
    int width = 0;
    int height = 0;
    CPOINT centre;     ///< In the picture.
    LkoMotion motion;  ///< Its speeds change sign at the limits.
    bool isLamp = false;
    int brightStart = 0;
    int brightEnd = 0;

    float angle = 0;
    float stretch = 0;
    FPOINT move;

    QVMATRIX3 parentTransform;
    QVMATRIX3 localTransform;  ///< The motion, then parentTransform.
    QVMATRIX3 finalTransform;  ///< From the picture's pixels.
};

namespace Region {

/// One piece of a node's picture.
struct LkoEle {
    PicResrc* picture = nullptr;
    FRECT rect;  ///< In the node's picture.
    LkoTreeNode* node = nullptr;
};

}  // namespace Region

/// The nodes of a linked object, and the wind that moves them.
class LkoTreeNodeList {
public:
    /// Strengthens all motion.
    struct Gust {
        bool enabled = false;
        bool continuous = false;  ///< Stays at its peak.
        float timeLeft = -1;      ///< Seconds.
        float peak = 2;
        float duration = 3;  ///< Seconds from the peak back to calm.
    };

    virtual ~LkoTreeNodeList() = default;

    /// Moves every node on by `elapsed` milliseconds, and places the tree for a view with that origin and scale.
    void Update(int elapsed, int originX, int originY, float scale);
    /// Places the nodes without their motion.
    void SimpleUpdate(int elapsed, int originX, int originY, float scale);
    /// Gives every lamp its own moments to go on at dusk and off at dawn.
    void RandomBrightTime();

    /// A node that the list owns. It takes part once a piece of it is added.
    LkoTreeNode& NewNode() { return mStore.emplace_back(); }
    /// In the order of updating, the root first.
    const std::deque<LkoTreeNode*>& GetNodes() const { return mNodes; }

    Gust gust;

protected:
    std::deque<LkoTreeNode*> mNodes;

private:
    float AdvanceGust(float seconds);

    std::deque<LkoTreeNode> mStore;
};

/// A linked object as it stands on a map. The map poses it once, in world pixels; nothing moves it afterwards. It is
/// drawn only while the night effect uses a render target.
class LkoTree : public LkoTreeNodeList, public MapObject {
public:
    /// Answers null for a picture that is not to be had.
    using ImageFinder = std::function<const LoadingPicResrc*(const std::string& path)>;

    explicit LkoTree(EngineBase* engine) : MapObject(engine) {}

    /// Null without a root picture; any other item without a picture is left out.
    static std::unique_ptr<LkoTree> Build(EngineBase* engine, const PLinkedObject& file,
                                          const SubMap::ObjInfo& placement, const ImageFinder& findImage);

    /// The element's node must come from NewNode.
    void AddANode(const Region::LkoEle& element, bool isRoot);
    const std::deque<Region::LkoEle>& GetElements() const { return mElements; }

    /// Whether a corner of the transformed picture lies in the view.
    static bool CheckNeedDraw(const FRECT& picture, const QVMATRIX3& transform, const CRECT& view);

    using MapObject::Render;
    bool Render(Canvas* canvas, bool mid) override;

private:
    std::deque<Region::LkoEle> mElements;  ///< Regions point at them.
};

}  // namespace Zandrel
