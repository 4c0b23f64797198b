/*
 * Turns a parsed map file into the map's regions, squares of 256 world pixels that list what lies
 * in them. The grid of regions must be set up first, since filing a record picks a region by
 * clamping to that grid. The files that objects name are then read into caches, and the steps that
 * place elements, linked objects, distortions and backgrounds look there, passing over objects
 * whose file did not load. What the regions point to is kept by the map. One running count of
 * records, shared by the steps, ends the build by an exception when it grows too large.
 */
#include "world/map/RegionBuilder.h"

#include "engine/EngineBase.h"
#include "pfs/FileSystemManager.h"
#include "world/effects/EffectManager.h"
#include "world/effects/IEffect.h"
#include "world/map/Coordinates.h"

namespace Zandrel {
namespace {

using SubMap::GroundLayers;
using SubMap::ObjInfo;
using SubMap::PGround;

/// A few bytes can ask for a record in every region, or for every piece of a picture many times over.
constexpr int64_t kMaxRecords = 1 << 22;

constexpr std::string_view kImgExtension = ".img";

// Indexed by TILE_SIZE_TYPE, so the rows must keep its order. Tile numbers up to lastEmpty place
// nothing: small tile 255 is skipped, 256 is looked up.
constexpr struct {
    CPOINT size;
    uint16_t lastEmpty;
} kTileKinds[TILE_SIZE_COUNT] = {
    {{PGround::kSmallTileWidth, PGround::kSmallTileHeight}, 255},
    {{PGround::kMidTileSize, PGround::kMidTileSize}, 31},
    {{PGround::kBigTileSize, PGround::kBigTileSize}, 31},
};

/// False for a file that is missing, which is logged, or malformed.
bool ReadObjectFile(const std::string& path, PObject& object, const char* failure) {
    XBuffer bytes;
    if (FileSystemManager::GetInstance().GetFileImage(path, bytes)) return object.LoadFromMem(bytes);
    LogLoadFailure(failure, path.c_str());
    return false;
}

/// Calls `visit(layer, object, value)` for every live object whose file id is a key of `known`.
template <class Value, class Visit>
void ForEachKnown(const SubMap::MapObjs& table, const std::map<unsigned, Value>& known, Visit visit) {
    for (int layer = 0; layer < SubMap::kObjectLayerCount; ++layer) {
        for (const ObjInfo& object : table.layers[layer].objects) {
            const auto found = known.find(object.fileId);
            if (!object.deleted && found != known.end()) visit(layer, object, found->second);
        }
    }
}

}  // namespace

// ---- Regions

void RegionBuilder::LoadBaseInfo() {
    mMap.mSize = {mFile.GetWidth(), mFile.GetHeight()};
    // The extra column and row take the remainder and keep the grid from being empty, which the
    // clamps in CellOf rely on. A map of 512 x 300 gets 3 x 2 regions.
    mMap.mRegions = {mMap.mSize.x / Region::kSize + 1, mMap.mSize.y / Region::kSize + 1};
    mMap.mColors = mFile.ground.colors;
}

// The total runs over the whole build, not one step. Callers charge it before they store or
// allocate, so an excessive file stops before the memory is spent.
void RegionBuilder::CountRecords(int64_t count) {
    mRecordCount += count;
    if (mRecordCount > kMaxRecords) throw XMarshal::Exception();
}

// Points off the map fall to the nearest border region. With 3 x 2 regions, (-10, 600) gives
// column 0 and row 2, which is clamped to 1.
CPOINT RegionBuilder::CellOf(const CPOINT& point) const {
    return {std::clamp(point.x / Region::kSize, 0, mMap.mRegions.Columns() - 1),
            std::clamp(point.y / Region::kSize, 0, mMap.mRegions.Rows() - 1)};
}

// Charges one record for each call, so it is meant to be called once for each entry that is filed.
RegionInfo& RegionBuilder::RegionOf(const CRECT& rect) {
    CountRecords(1);
    const CPOINT cell = CellOf(rect.Center());
    return mMap.mRegions.At(cell.x, cell.y);
}

// The right and bottom edges count as reached: a rectangle from 0 to 256 visits columns 0 and 1.
// Each region visited is charged as a record, so one large rectangle can use up many.
template <class Visit>
void RegionBuilder::ForEachRegionOf(const CRECT& rect, Visit visit) {
    const CPOINT first = CellOf(rect.LeftTop());
    const CPOINT last = CellOf({rect.right, rect.bottom});
    for (int y = first.y; y <= last.y; ++y) {
        for (int x = first.x; x <= last.x; ++x) {
            CountRecords(1);
            visit(mMap.mRegions.At(x, y));
        }
    }
}

// Each reference taken gets its own entry in mPictures, repeated paths included.
// MapResources::Release drops one reference for each entry of such a list, so the two must stay in
// step.
PicResrc* RegionBuilder::UsePicture(const std::string& path) {
    CountRecords(1);
    return mMap.mPictures.emplace_back(mMap.mResources.Acquire(path));
}

// ---- The ground

void RegionBuilder::LoadGround(const SubMap::PPathMap& tiles) {
    const PGround& ground = mFile.ground;
    int list = 0;
    const auto load = [&](TILE_SIZE_TYPE size, const Grid<uint16_t>& grid) {
        // A file that names the small tiles twice has more layers than there are lists.
        if (list < Region::kGroundListCount) LoadTiles(tiles, size, grid, list++);
    };
    // Walked from the last position to the first, so the last one gets list 0. A grid takes up a
    // list even when it has no tiles, and the small tiles take one for each of their layers.
    for (int position = GroundLayers::kCount - 1; position >= 0; --position) {
        switch (ground.layers.At(position)) {
            case GroundLayers::kBig: load(TILE_SIZE_BIG, ground.bigTiles); break;
            case GroundLayers::kMid0: load(TILE_SIZE_MIDDLE, ground.midTiles[0]); break;
            case GroundLayers::kMid1: load(TILE_SIZE_MIDDLE, ground.midTiles[1]); break;
            case GroundLayers::kSmall:
                for (const auto& layer : ground.smallTiles) load(TILE_SIZE_SMALL, layer);
        }
    }
}

void RegionBuilder::LoadTiles(const SubMap::PPathMap& table, TILE_SIZE_TYPE size, const Grid<uint16_t>& tiles,
                              int list) {
    const auto [cell, lastEmpty] = kTileKinds[size];
    for (int y = 0; y < tiles.Rows(); ++y) {
        for (int x = 0; x < tiles.Columns(); ++x) {
            PicResrc* const picture = tiles.At(x, y) > lastEmpty ? FindTile(table, size, tiles.At(x, y)) : nullptr;
            if (!picture) continue;
            Region::PicEle tile{CRECT(0, 0, cell.x, cell.y) + CPOINT(x * cell.x, y * cell.y), picture};
            // Only small tiles share their coordinates with the grid of colours; x and y of a
            // larger tile would pick the wrong vertices.
            if (size == TILE_SIZE_SMALL) ColorTile(tile, x, y);
            RegionOf(tile.rect).pictures[list].push_back(tile);
        }
    }
}

PicResrc* RegionBuilder::FindTile(const SubMap::PPathMap& table, TILE_SIZE_TYPE size, uint16_t tile) {
    // A new entry starts as null and stays so when no path is found, so a missing tile is logged
    // once for its size and number, however many cells use it.
    const auto [entry, isNew] = mTiles[size].try_emplace(tile);
    if (!isNew) return entry->second;
    const std::string path = size == TILE_SIZE_SMALL ? table.GetTileFileName(tile) : table.GetTileFileName(size, tile);
    if (path.empty()) {
        LogLoadFailure("load tilefile failed, tile = %d\n", int{tile});
        return nullptr;
    }
    return entry->second = UsePicture(path);
}

// Colours belong to the corners of tiles, so the grid must have one column and one row more than
// the tiles: 4 x 3 tiles read 5 x 4 vertices. Four equal corners become a plain colour. Otherwise
// the index of the top left one is kept, which also holds in the map's copy from LoadBaseInfo.
void RegionBuilder::ColorTile(Region::PicEle& tile, int x, int y) const {
    const Grid<uint32_t>& colors = mFile.ground.colors;
    const uint32_t color = colors.At(x, y);
    if (colors.At(x + 1, y) == color && colors.At(x, y + 1) == color && colors.At(x + 1, y + 1) == color) {
        tile.color = color;
    } else {
        tile.colorVertex = colors.IndexOf(x, y);
    }
}

// ---- The files of objects

void RegionBuilder::LoadElementPicMap() {
    // These three tables must be filled before any object or background is placed, since the
    // placing steps look up file ids in them. An id that fails here is left out, and its objects
    // are then ignored.
    for (const auto& [id, name] : mFile.objects[PMap::kElements].names) {
        if (const LoadingPicResrc* image = LoadImg(name + std::string(kImgExtension))) mElements[id] = image;
    }
    for (const auto& [id, path] : mFile.objects[PMap::kLinkedObjects].names) {
        PLinkedObject linked;
        if (!ReadObjectFile(path, linked, "load linked obj file failed, file is %s\n")) continue;
        CountRecords(std::ssize(linked.items));
        // The result is not needed yet: the call fills mImages, where the finder in LoadLinkedObjs
        // meets the same paths again.
        for (const PLANTPICINFO& item : linked.items) LoadImg(item.picture);
        mLinkedObjects[id] = std::move(linked);
    }
    for (const auto& [id, path] : mFile.objects[PMap::kDistortions].names) {
        PDistortionObject distortion;
        // The order of the tests matters, as LightMatches dereferences the picture's image without
        // a check. LoadDistortObjs in turn relies on the images of each entry stored here having
        // loaded.
        if (ReadObjectFile(path, distortion, "load distort obj file failed, file is %s\n") &&
            LoadImg(distortion.picture) && (!distortion.hasLight || LightMatches(distortion, path))) {
            mDistortions[id] = std::move(distortion);
        }
    }
}

/// Reads each file once. Null for an image without pieces.
const LoadingPicResrc* RegionBuilder::LoadImg(const std::string& path) {
    if (!path.ends_with(kImgExtension)) return nullptr;
    // A file that cannot be read keeps an entry without pieces, so it is neither read nor logged
    // again. mElements holds addresses of these entries, so they must not move when others are
    // added.
    const auto [entry, isNew] = mImages.try_emplace(path);
    LoadingPicResrc& image = entry->second;
    if (isNew && ReadObjectFile(path, image.img, "load imgfile failed, file is %s\n")) {
        const std::string stem = path.substr(0, path.size() - kImgExtension.size()) + "_";
        for (CRECT& piece : image.img.pieces) {
            piece = Bounded(piece);
            // The count so far is the index of this piece: the second piece of tree.img is
            // tree_1.png if that file exists, else tree_1. One picture is added for each
            // rectangle, so `pieces` and `img.pieces` share their indexes, which the placing
            // methods depend on.
            const std::string bare = stem + std::to_string(image.pieces.size());
            const bool isPng = FileSystemManager::GetInstance().IsFileExisting(bare + ".png");
            image.pieces.push_back(UsePicture(isPng ? bare + ".png" : bare));
        }
    }
    return image.pieces.empty() ? nullptr : &image;
}

const LoadingPicResrc* RegionBuilder::FindElement(unsigned fileId) const {
    const auto found = mElements.find(fileId);
    return found == mElements.end() ? nullptr : found->second;
}

bool RegionBuilder::LightMatches(const PDistortionObject& distortion, const std::string& path) {
    const PImg& picture = LoadImg(distortion.picture)->img;
    const LoadingPicResrc* const light = LoadImg(distortion.lightPicture);
    if (!light) return false;
    // Sizes of the whole images are compared, not how they are cut into pieces.
    if (light->img.width == picture.width && light->img.height == picture.height) return true;
    LogLoadFailure("distort obj img and light not match, file is %s\n", path.c_str());
    return false;
}

// ---- Placing objects

void RegionBuilder::LoadElements() {
    ForEachKnown(mFile.objects[PMap::kElements], mElements, [&](int layer, const ObjInfo& object, const auto* image) {
        // PlaceElement divides by both sides to get its scale, so an image with a zero side is not
        // placed.
        if (image->img.width != 0 && image->img.height != 0) PlaceElement(layer, object, *image);
    });
}

/// The picture is stretched over the object's rectangle.
void RegionBuilder::PlaceElement(int layer, const ObjInfo& object, const LoadingPicResrc& image) {
    const CRECT whole = Bounded(object.rect);
    const FRECT area = whole.ToFloat();
    const FPOINT scale{area.Width() / static_cast<float>(image.img.width),
                       area.Height() / static_cast<float>(image.img.height)};

    // Layers 8 and 9 become sorted lists 0 and 1; others fall outside the range and go to the
    // plain lists.
    const int sortedList = layer - Region::kFirstSortedLayer;
    const bool isSorted = sortedList >= 0 && sortedList < Region::kSortedLayerCount;
    if (isSorted) {
        const auto place = [&](const FPOINT& p) {
            return CPOINT(Bounded(area.left + p.x * scale.x), Bounded(area.top + p.y * scale.y));
        };
        const FPOINT left = image.img.base[0].ToFloat();
        const FPOINT right = image.img.base[2].ToFloat();
        // Pushed once before the pieces, which all point to it, so mSortBases must not move its
        // elements as it grows. The last value is the height of the midpoint between base points 0
        // and 2: unscaled heights of 40 and 20 in an element at top 100 give 130.
        mMap.mSortBases.push_back({FootprintBetween(place(left), place(right)), whole, place((left + right) * 0.5f).y});
    }

    for (size_t i = 0; i < image.pieces.size(); ++i) {
        const FRECT piece = image.img.pieces[i].ToFloat();
        // Edges are scaled one by one, not as a corner and a size, so pieces that share an edge in
        // the image still meet after rounding. A 100 x 50 image on a 200 x 150 rectangle has
        // scales 2 and 3, and its piece from x 50 to 100 lands at 100 to 200 from the left.
        const CRECT rect = CRECT(Bounded(piece.left * scale.x), Bounded(piece.top * scale.y),
                                 Bounded(piece.right * scale.x), Bounded(piece.bottom * scale.y)) +
                           whole.LeftTop();
        RegionInfo& region = RegionOf(rect);
        if (isSorted) {
            region.sortedPictures[sortedList].push_back(
                {rect, image.pieces[i], object.color, &mMap.mSortBases.back(), GUObject::s_guidseed++});
        } else {
            // Layers 0 and 1 both give list 7, while layer 2 gives list 9, so list 8 stays empty.
            const int list = Region::ListOfLayer(layer < Region::kFirstUpperLayer ? 0 : layer);
            region.pictures[list].push_back({rect, image.pieces[i], object.color});
        }
    }
}

void RegionBuilder::LoadEffects() {
    const SubMap::MapObjs& table = mFile.objects[PMap::kEffects];
    ForEachKnown(table, table.names, [&](int layer, const ObjInfo& object, const std::string& name) {
        IEffect* const effect = mEngine->GetEffectManager()->CreateEffect(name, true);
        if (!effect) return;
        // The region gets only a plain pointer, so the map takes the effect first; RegionOf below
        // can throw when the count runs out.
        mMap.mEffects.emplace_back(effect);
        effect->SetDirection(QVDIR_TOP);
        effect->SetLocation(Bounded(object.anchor));
        effect->SetScaleType(QVEST_ALLSCALE);
        effect->SetAutoPlayAfterAsyncLoad(true);
        effect->SetScale(object.scale);
        effect->SetRotationRadian(object.rotation);
        effect->SetVertexColor(object.color);
        // The region follows from the centre of the object's rectangle, although the effect itself
        // is located at the anchor, which may lie elsewhere.
        RegionOf(object.rect).effects[layer].push_back({effect, object.rect, Bounded(object.anchor)});
    });
    LoadTriggers();
}

void RegionBuilder::LoadTriggers() {
    const auto& effectNames = mFile.objects[PMap::kEffects].names;
    for (const auto& [id, trigger] : mFile.triggers.triggers) {
        // Taken before the trigger is added, so it is the position the trigger will have. A
        // trigger keeps its place even if none of its effects has a name, or the indexes stored in
        // the areas would shift.
        const auto index = static_cast<int>(mMap.mTriggers.size());
        std::vector<Region::TriggerInfo>& entries = mMap.mTriggers.emplace_back();
        for (const SubMap::TriggerInfo& entry : trigger.entries) {
            const auto name = effectNames.find(entry.effectId);
            if (name != effectNames.end()) entries.push_back({name->second, entry});
        }
        for (const auto& [areaId, rect] : trigger.areas.byId) {
            // Regions store the address of this record, so mTriggerAreas must not move its
            // elements as it grows. An area across several regions puts the same pointer in each,
            // which lets a reader tell repeats apart from other areas.
            mMap.mTriggerAreas.push_back({index, rect});
            ForEachRegionOf(rect,
                            [&](RegionInfo& region) { region.triggerAreas.push_back(&mMap.mTriggerAreas.back()); });
        }
    }
}

void RegionBuilder::LoadWaterArea() {
    for (const auto& [id, area] : mFile.waterAreas.areas) {
        for (const auto& [rectId, rect] : area.rects.byId) {
            // Copied into each region it reaches, so unlike a trigger area it needs no lasting
            // home in the map.
            const Region::WaterArea record{area.first, area.second, rect};
            ForEachRegionOf(rect, [&](RegionInfo& region) { region.waterAreas.push_back(record); });
        }
    }
}

void RegionBuilder::LoadLinkedObjs() {
    const LkoTree::ImageFinder findImage = [this](const std::string& path) { return LoadImg(path); };
    ForEachKnown(mFile.objects[PMap::kLinkedObjects], mLinkedObjects,
                 [&](int layer, const ObjInfo& object, const auto& file) {
                     std::unique_ptr<LkoTree> built = LkoTree::Build(mEngine, file, object, findImage);
                     if (!built) return;
                     LkoTree* const tree = built.get();
                     mMap.mObjects.push_back(std::move(built));
                     ForEachRegionOf(tree->GetRect(), [&](RegionInfo& region) { region.trees[layer].push_back(tree); });

                     // The loop below passes each element's centre through its node's
                     // finalTransform, so the tree is updated before that is read.
                     tree->Update(0, 0, 0, 1);
                     for (const Region::LkoEle& element : tree->GetElements()) {
                         FPOINT centre{(element.rect.left + element.rect.right) / 2,
                                       (element.rect.top + element.rect.bottom) / 2};
                         QVVec3TransformCoord(&centre, &centre, &element.node->finalTransform);
                         // An empty rectangle moved to the centre has that point as its own
                         // centre, so RegionOf files the element by it. The element's address is
                         // stored, so the tree must not move its elements afterwards.
                         RegionOf(CRECT() + CPOINT(Bounded(centre.x), Bounded(centre.y)))
                             .treePictures[layer]
                             .push_back(&element);
                     }
                 });
}

void RegionBuilder::LoadDistortObjs() {
    ForEachKnown(mFile.objects[PMap::kDistortions], mDistortions,
                 [&](int layer, const ObjInfo& object, const auto& file) {
                     // Not checked for null, here or for the light: LoadElementPicMap stores a
                     // distortion only when its picture, and its light if it has one, came with
                     // pieces.
                     const LoadingPicResrc& image = *LoadImg(file.picture);
                     const CRECT rect = Bounded(object.rect);
                     auto* const distort = new Distort(mEngine, file.wave, image.img.base);
                     mMap.mObjects.emplace_back(distort);
                     distort->setPos(rect);
                     distort->SetColor(object.color);
                     distort->pictures = PlaceDistortPictures(image, rect.LeftTop());
                     if (file.hasLight)
                         distort->lights = PlaceDistortPictures(*LoadImg(file.lightPicture), rect.LeftTop());
                     // The object is listed wherever its rectangle reaches, while its pictures
                     // were filed one by one by their centres.
                     ForEachRegionOf(rect, [&](RegionInfo& region) { region.distorts[layer].push_back(distort); });
                 });
}

// Nothing is stretched here, unlike in PlaceElement. The result keeps the rectangles in the
// image's own coordinates, and the origin serves only to choose the region: a 64 x 64 piece at (0,
// 0) with origin (500, 0) has its centre at x 532, in column 2 if the map reaches that far.
std::vector<DistortImgInfo> RegionBuilder::PlaceDistortPictures(const LoadingPicResrc& image, const CPOINT& origin) {
    std::vector<DistortImgInfo> pictures;
    for (size_t i = 0; i < image.pieces.size(); ++i) {
        pictures.push_back({image.pieces[i], image.img.pieces[i]});
        RegionOf(image.img.pieces[i] + origin).distortPictures.push_back(image.pieces[i]);
    }
    return pictures;
}

// ---- Backgrounds

void RegionBuilder::LoadBackGround() {
    for (const SubMap::_PBackGoundInfo& entry : mFile.backgrounds.entries) {
        const auto& ids = entry.pictures.Cells();
        const auto first =
            std::find_if(ids.begin(), ids.end(), [&](unsigned id) { return id != 0 && FindElement(id); });
        // An element that FindElement knows has at least one piece, which PlaceBackground needs to
        // read its cell size. An entry without such a picture is dropped.
        if (!entry.deleted && first != ids.end()) PlaceBackground(entry, FindElement(*first)->img);
    }
}

/// Every picture is taken to be cut like the `first`; pieces that do not fit that grid are left out.
void RegionBuilder::PlaceBackground(const SubMap::_PBackGoundInfo& entry, const PImg& first) {
    const CPOINT cellSize{first.pieces[0].Width(), first.pieces[0].Height()};
    // Multiplied as doubles, so that the test itself cannot overflow and the integer products
    // below stay in range. Positive pieces and pixels also matter later, when FindCells divides by
    // the cell size and by the length of the grid.
    const auto fits = [](int pictures, int pieces, int pixels) {
        return pieces > 0 && pixels > 0 && 1.0 * pictures * pieces * pixels <= kFarthestCoordinate;
    };
    if (!fits(entry.pictures.Columns(), first.pieceColumns, cellSize.x)) return;
    if (!fits(entry.pictures.Rows(), first.pieceRows, cellSize.y)) return;
    const int columns = entry.pictures.Columns() * first.pieceColumns;
    const int rows = entry.pictures.Rows() * first.pieceRows;
    // Charged before the grid is allocated, since a few bytes can describe a very large one.
    CountRecords(int64_t{columns} * rows);

    Grid<PicResrc*> cells(columns, rows);
    for (int i = 0; i < entry.pictures.Count(); ++i) {
        const unsigned id = entry.pictures.Cells()[i];
        const LoadingPicResrc* const image = id != 0 ? FindElement(id) : nullptr;
        if (!image) continue;
        // The first cell of picture i. With two pictures to a row, each cut 3 x 2, picture 3
        // starts at column 3 and row 2.
        const int left = i % entry.pictures.Columns() * first.pieceColumns;
        CPOINT cell{left, i / entry.pictures.Columns() * first.pieceRows};
        for (size_t piece = 0; piece < image->pieces.size(); ++piece) {
            // Pieces come row by row, and one that starts at the image's left edge opens the next
            // row. Lefts of 0, 256, 0, 256 fill two rows of two; the first piece is exempt, as it
            // is already in place.
            if (piece > 0 && image->img.pieces[piece].left == 0) cell = {left, cell.y + 1};
            cells.Set(cell.x++, cell.y, image->pieces[piece]);
        }
    }
    mMap.mBackgrounds.push_back(
        {Bounded(entry.anchor), entry.parallax, entry.area, cellSize, std::move(cells), entry.repeatX, entry.repeatY});
}

}  // namespace Zandrel
