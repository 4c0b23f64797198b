/*
 * Tests the Live2D model runtime against fixtures built on the fly: Python() runs an expression
 * through the repository's own format tools and returns the bytes, which the loaders then parse.
 * Most tests load one shared triangle model, set parameters or part opacities, run an update and
 * read back positions, values or recorded draws. Motions, expressions, physics and pose are driven
 * by times the tests pass in, so no result depends on the real clock. Where a frame's value is
 * checked, the parameter is first set to a known start, because these updates work on the value
 * the model already holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/live2d/Live2D.h"
#include "support/platform/Paths.h"
#include "support/platform/RunCommand.h"

using namespace live2d;
using namespace live2d::framework;

namespace {

/// The bytes of a Python expression over tools/formats/live2d.py, computed by Python.
std::string Python(const std::string& prelude, const std::string& expression) {
    // The script reads the tools folder from sys.argv[1], so the path never has to be quoted as
    // Python text. Printing hex keeps zero bytes and newlines of the fixture intact on their way
    // through the captured output.
    const std::string script = "import sys\nsys.path.insert(0, sys.argv[1])\nfrom formats.live2d import *\n" + prelude +
                               "\nsys.stdout.write((" + expression + ").hex())\n";
    // The quoted heredoc marker stops the shell from expanding dollar signs, backquotes and
    // backslashes in the script. The closing marker must stand at the start of its own line, which
    // is why the script has to end with a newline.
    const CommandResult result =
        RunCommand("python3 -BS - '" + SourcePath("tools") + "' <<'END_OF_SCRIPT'\n" + script + "END_OF_SCRIPT\n");
    // A failing script throws here, with its output in the message, instead of letting its text be
    // read as hex.
    if (result.status != 0) throw std::runtime_error("the fixture script failed:\n" + result.output);
    std::string bytes;
    // Two digits make one byte, and the bound drops an odd last character: "4d0a" plus the printed
    // newline is five characters, so pairs are read at 0 and 2 and the newline at 4 is left alone.
    for (size_t i = 0; i + 1 < result.output.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(result.output.substr(i, 2), nullptr, 16)));
    return bytes;
}

/// A triangle that PARAM_X moves: at -1 by (-10, 0), at 0 not, at 1 by (20, 4), every vertex alike; its part is
/// PARTS_A and a second, empty part PARTS_B follows.
const char* const kTriangleModel = R"(
keys = [(-1, [(-10, 0)] * 3), (0, [(0, 0)] * 3), (1, [(20, 4)] * 3)]
mesh = Mesh("tri", 0, 0, [(0, 0, 0, 0), (50, 0, 1, 0), (0, 50, 0, 1)], [(0, 1, 2)], [Deformation(0, keys)])
model = Model(100, 80, [Param("PARAM_X", -1, 1, 0), Param("PARAM_Y", 0, 10, 5)], [Part("PARTS_A"), Part("PARTS_B", 0)],
              [mesh])
)";

// Throws rather than returning null, so a test that expects a good model stops with the loader's
// message and callers may use the pointer unchecked.
std::unique_ptr<Live2DModelOpenGL> Load(const std::string& bytes) {
    std::string error;
    auto model = Live2DModelOpenGL::loadModel(bytes.data(), bytes.size(), &error);
    if (!model) throw std::runtime_error(error);
    return model;
}

// The static runs Python once per process, on first use. Tests share only these constant bytes;
// each parses its own model, so changed parameters do not leak from one test to another.
const std::string& TriangleBytes() {
    static const std::string bytes = Python(kTriangleModel, "model.encode()");
    return bytes;
}

// Positions are x, y pairs in vertex order, so at[2] and at[3] are the second vertex, resting at
// (50, 0), and at[5] is the y of the third, resting at 50. A value of 0.5 lies halfway between the
// keys at 0 and 1, giving half of (20, 4), and 3 is held at 1.
TEST(DeformableModel, AParameterMovesTheVerticesBetweenItsKeys) {
    const auto model = Load(TriangleBytes());
    EXPECT_EQ(model->getCanvasWidth(), 100);
    EXPECT_EQ(model->getCanvasHeight(), 80);
    const struct {
        float value;
        float dx, dy;
    } cases[] = {{0, 0, 0},      {1, 20, 4},   {0.5f, 10, 2},
                 {-0.5f, -5, 0}, {-1, -10, 0}, {3, 20, 4} /* held at the range */};
    for (const auto& c : cases) {
        model->setParamFloat("PARAM_X", c.value);
        model->update();
        const std::vector<float>& at = model->getMeshPositions(0);
        EXPECT_FLOAT_EQ(at[2], 50 + c.dx) << c.value;
        EXPECT_FLOAT_EQ(at[3], c.dy) << c.value;
        EXPECT_FLOAT_EQ(at[5], 50 + c.dy) << c.value;
    }
}

TEST(DeformableModel, ParametersBlendByWeightAndComeBackFromTheirSavedValues) {
    const auto model = Load(TriangleBytes());
    EXPECT_EQ(model->getParamFloat("PARAM_Y"), 5) << "the file's default";
    // The weight moves the value part of the way to the new one: 5 + (9 - 5) * 0.5 = 7.
    model->setParamFloat("PARAM_Y", 9, 0.5f);
    EXPECT_FLOAT_EQ(model->getParamFloat("PARAM_Y"), 7);
    // Here the weight scales the addend: 7 + 4 * 0.25 = 8.
    model->addToParamFloat("PARAM_Y", 4, 0.25f);
    EXPECT_FLOAT_EQ(model->getParamFloat("PARAM_Y"), 8);
    // The factor itself is blended with 1: 8 * (1 + (0.5 - 1) * 0.5) = 8 * 0.75 = 6.
    model->multParamFloat("PARAM_Y", 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(model->getParamFloat("PARAM_Y"), 6);
    model->addToParamFloat("PARAM_Y", 100);
    EXPECT_FLOAT_EQ(model->getParamFloat("PARAM_Y"), 10) << "kept within the range";
    model->saveParam();
    // Changing the value after the save is what lets the next check tell a real restore from a
    // loadParam that does nothing.
    model->setParamFloat("PARAM_Y", 1);
    model->loadParam();
    EXPECT_FLOAT_EQ(model->getParamFloat("PARAM_Y"), 10);
    // Setting an unknown parameter is silently ignored and creates nothing: it still reads as 0
    // and has index -1.
    model->setParamFloat("PARAM_NONE", 3);
    EXPECT_EQ(model->getParamFloat("PARAM_NONE"), 0);
    EXPECT_EQ(model->getParamIndex("PARAM_NONE"), -1);
}

// Stands in for a real renderer by keeping a copy of each MeshDraw, so the test can look at them
// after draw() has returned. Element 12 is the x translation of a column-major matrix, enough to
// show that the model's matrix arrived.
class RecordingDrawer : public IMeshDrawer {
public:
    void DrawMesh(const float matrix[16], const MeshDraw& mesh) override {
        translationX = matrix[12];
        draws.push_back(mesh);
    }
    std::vector<MeshDraw> draws;
    float translationX = 0;
};

TEST(DeformableModel, DrawsVisiblePartsWithTheirTextureNameAndColourOnceShadersAreUp) {
    const auto model = Load(TriangleBytes());
    RecordingDrawer drawer;
    model->setDrawer(&drawer);
    model->setTexture(0, 77);
    model->setTextureColor(0, 1, 0.5f, 0.25f, 1);
    model->setPartsOpacity("PARTS_A", 0.5f);
    const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 9, 0, 0, 1};
    model->setMatrix(matrix);

    // Shader state is set through static calls and not per model, so the test puts it in a known
    // state first instead of relying on what ran earlier.
    DrawParam_OpenGLES2::disposeShader();
    model->draw();
    EXPECT_TRUE(drawer.draws.empty()) << "no shaders, no drawing";

    DrawParam_OpenGLES2::initShader();
    model->draw();
    // One draw for two parts, since PARTS_B holds no mesh. The assertion is fatal because the next
    // line reads the first element.
    ASSERT_EQ(drawer.draws.size(), 1u);
    const MeshDraw& mesh = drawer.draws[0];
    EXPECT_EQ(mesh.texture, 77);
    EXPECT_EQ(mesh.indexCount, 3);
    EXPECT_FLOAT_EQ(mesh.g, 0.5f);
    // The colour's alpha of 1 times the part's opacity of 0.5.
    EXPECT_FLOAT_EQ(mesh.a, 0.5f) << "the part's opacity";
    EXPECT_EQ(drawer.translationX, 9);

    model->setPartsOpacity("PARTS_A", 0);
    // Without clearing, the draw recorded above would still be in the list and the hidden part
    // would seem to be drawn.
    drawer.draws.clear();
    model->draw();
    EXPECT_TRUE(drawer.draws.empty()) << "a hidden part";
}

TEST(DeformableModel, RefusesEveryCutOrInconsistentFile) {
    const std::string whole = TriangleBytes();
    // Stops one byte short of the whole file, so each proper prefix is tried, the empty one
    // included. The error argument is left out here, which loadModel has to accept.
    for (size_t size = 0; size < whole.size(); ++size) {
        EXPECT_EQ(Live2DModelOpenGL::loadModel(whole.data(), size), nullptr) << "cut at " << size;
    }
    // Each file breaks one rule and must be refused with the message for that rule. The two huge
    // counts are the last bytes of their files, so 65535 parameters or 0xFFFFFFFF triangles are
    // claimed with no data behind them, and the loader must report a cut, not trust the count.
    const struct {
        const char* what;
        const char* expression;
        const char* error;
    } cases[] = {
        {"another magic", "b'XFMD' + model.encode()[4:]", "not a model file"},
        {"bytes after the end", "model.encode() + b'\\0'", "bytes after the last mesh"},
        {"a triangle past the vertices",
         "Model(1, 1, [], [Part('P')], [Mesh('m', 0, 0, [(0,0,0,0)], [(0, 0, 1)])]).encode()",
         "a triangle of m names a missing vertex"},
        {"a mesh of no part", "Model(1, 1, [], [], [Mesh('m', 0, 0, [(0,0,0,0)], [])]).encode()",
         "mesh of a missing part: m"},
        {"keys out of order",
         "Model(1, 1, [Param('X', 0, 1, 0)], [Part('P')], [Mesh('m', 0, 0, [(0,0,0,0)], [], "
         "[Deformation(0, [(1, [(0, 0)]), (0, [(0, 0)])])])]).encode()",
         "keys of m out of order"},
        {"a huge count in a short file", "MAGIC + struct.pack('<H2fH', 1, 1, 1, 65535)", "cut in the parameters"},
        {"a huge triangle count",
         "MAGIC + struct.pack('<H2fH', 1, 1, 1, 0) + struct.pack('<H', 1) + Part('P').encode() + struct.pack('<H', 1)"
         " + bytes([1]) + b'm' + struct.pack('<3H4fI', 0, 0, 1, 0, 0, 0, 0, 0xFFFFFFFF)",
         "cut in the triangles of m"},
    };
    // The expressions need struct for hand-packed headers, and the first two also need the model
    // variable that kTriangleModel defines.
    const std::string prelude = std::string("import struct\n").append(kTriangleModel);
    for (const auto& c : cases) {
        const std::string bytes = Python(prelude, c.expression);
        // Declared inside the loop so that a message left by one case cannot satisfy the next.
        std::string error;
        EXPECT_EQ(Live2DModelOpenGL::loadModel(bytes.data(), bytes.size(), &error), nullptr) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

// ---- Motions

std::shared_ptr<Live2DMotion> Motion(const std::string& expression) {
    // The expression must evaluate to bytes, because Python() calls hex() on it. No prelude is
    // needed: the names come from the script's import of formats.live2d.
    const std::string bytes = Python("", expression);
    std::shared_ptr<Live2DMotion> motion = Live2DMotion::loadMotion(bytes.data(), bytes.size());
    if (!motion) throw std::runtime_error("not a motion: " + expression);
    return motion;
}

TEST(DeformableModel, AMotionFadesInPlaysFadesOutAndEnds) {
    const auto model = Load(TriangleBytes());
    // Two keys of the same value hold PARAM_X at 1 for 1000 ms, so only the fades can change what
    // the model shows.
    const auto motion = Motion("motion({'PARAM_X': [(0, 1), (1000, 1)]})");
    motion->setFadeIn(200);
    motion->setFadeOut(200);
    L2DMotionManager manager;
    EXPECT_TRUE(manager.isFinished());
    // No time is passed here, so the motion's clock starts at the first updateParam, at 5000. It
    // then ends at 6000 and fades out from 5800: at 5100 the weight is 100/200 = 0.5, at 5999 it
    // is 1/200 = 0.005.
    ASSERT_TRUE(manager.startMotionPrio(motion, 0));

    // PARAM_X starts from 0 in every frame, so it shows the motion's weight.
    const struct {
        int64_t time;
        float value;
        bool finished;
    } frames[] = {{5000, 0, false}, {5100, 0.5f, false}, {5200, 1, false},      {5500, 1, false},
                  {5800, 1, false}, {5900, 0.5f, false}, {5999, 0.005f, false}, {6000, 0, true}};
    for (const auto& frame : frames) {
        model->setParamFloat("PARAM_X", 0);
        manager.updateParam(*model, frame.time);
        EXPECT_NEAR(model->getParamFloat("PARAM_X"), frame.value, 1e-4) << frame.time;
        EXPECT_EQ(manager.isFinished(), frame.finished) << frame.time;
    }
}

TEST(DeformableModel, AMotionOfLowerPriorityWaitsAndANewerOneFadesTheOlderOut) {
    const auto model = Load(TriangleBytes());
    const auto high = Motion("motion({'PARAM_X': [(0, 1)]}, duration=10000)");
    const auto low = Motion("motion({'PARAM_X': [(0, -1)]}, duration=10000)");
    // The zero fades leave one ramp per motion, high going out and low coming in, so each value in
    // the table can be worked out from a single weight for each.
    high->setFadeIn(0), high->setFadeOut(100), low->setFadeIn(100), low->setFadeOut(0);
    L2DMotionManager manager;
    ASSERT_TRUE(manager.startMotionPrio(high, 2));
    manager.updateParam(*model, 0);
    // A lower priority is refused and leaves the running motion and its priority as they were; the
    // equal priority used below is enough to take over.
    EXPECT_FALSE(manager.startMotionPrio(low, 1));
    EXPECT_EQ(manager.getCurrentPriority(), 2);

    // At 50 the older has weight 0.5 and the newer, starting in that frame, has 0, giving 0.5. At
    // 100 the older is gone and the newer is at 50/100, giving -0.5. At 150 it has full weight.
    ASSERT_TRUE(manager.startMotionPrio(low, 2));
    // The older fades out over 100 ms from now; the newer starts with the next frame and fades in over 100 ms.
    const struct {
        int64_t time;
        float value;
    } frames[] = {{50, 0.5f}, {100, -0.5f}, {150, -1}};
    for (const auto& frame : frames) {
        model->setParamFloat("PARAM_X", 0);
        manager.updateParam(*model, frame.time);
        EXPECT_NEAR(model->getParamFloat("PARAM_X"), frame.value, 1e-5) << frame.time;
    }
}

// An entry without "calc" adds: 0.5 + 0.25 = 0.75. The "mult" entry doubles PARAM_Y from its
// default of 5 to 10, the top of its range. The zero fade-in gives the expression full weight in
// its first frame.
TEST(DeformableModel, ExpressionsAddMultiplyOrSet) {
    const auto model = Load(TriangleBytes());
    const std::string bytes = Python("", R"(to_json({"fade_in": 0, "params": [
        {"id": "PARAM_X", "val": 0.25}, {"id": "PARAM_Y", "val": 2, "calc": "mult"}]}))");
    std::shared_ptr<AMotion> expression = L2DExpressionMotion::loadJson(bytes.data(), bytes.size());
    ASSERT_TRUE(expression);
    L2DMotionManager manager;
    manager.startMotionPrio(expression, 0);
    model->setParamFloat("PARAM_X", 0.5f);
    manager.updateParam(*model, 0);
    EXPECT_FLOAT_EQ(model->getParamFloat("PARAM_X"), 0.75f);
    EXPECT_FLOAT_EQ(model->getParamFloat("PARAM_Y"), 10);
    manager.updateParam(*model, 100000);
    EXPECT_FALSE(manager.isFinished()) << "an expression holds";

    // One unknown "calc" makes the whole expression fail to load; the entry is not skipped.
    const std::string bad = Python("", R"(to_json({"params": [{"id": "PARAM_X", "calc": "pow"}]}))");
    EXPECT_EQ(L2DExpressionMotion::loadJson(bad.data(), bad.size()), nullptr);
}

TEST(DeformableModel, TheTargetPointEasesTowardItsTargetWithoutOvershooting) {
    L2DTargetPoint point;
    point.set(1, -0.5f);
    float distance = std::hypot(1.0f, 0.5f);
    int64_t now = 0;
    // The first update only gives the point a starting time, which is why the starting distance
    // can be measured from (0, 0).
    point.update(now);
    for (; now < 2000 && distance > 0; now += 16) {
        point.update(now + 16);
        const float left = std::hypot(1 - point.getX(), -0.5f - point.getY());
        // The small allowance is for float rounding. Apart from that, no step may take the point
        // farther from its target.
        ASSERT_LT(left, distance + 1e-6f) << now;
        ASSERT_LE(point.getX(), 1.0f);
        distance = left;
    }
    // Exact equality is meant: the point must land on the target and not just creep toward it. The
    // loop leaves now at the time of the last update, so the next check measures how long the way
    // took.
    EXPECT_EQ(distance, 0) << "there within two seconds";
    EXPECT_GT(now, 100) << "eased, not jumped";
    point.set(5, 5);
    for (int i = 0; i < 200; ++i) point.update(now += 16);
    EXPECT_EQ(point.getX(), 1) << "held within -1 and 1";
}

TEST(DeformableModel, PhysicsTrailsItsSourceAndPoseShowsOnePartOfAGroup) {
    const auto model = Load(TriangleBytes());
    const std::string springs = Python("", R"(to_json({"springs": [
        {"source": "PARAM_Y", "target": "PARAM_X", "scale": 0.1, "stiffness": 40, "damping": 12}]}))");
    const auto physics = L2DPhysics::load(springs.data(), springs.size());
    ASSERT_TRUE(physics);
    model->setParamFloat("PARAM_Y", 8);
    // The first call sets the time from which the second, 100 ms later, measures its step. The
    // spring pulls toward 8 * 0.1 = 0.8.
    physics->updateParam(*model, 0);
    physics->updateParam(*model, 100);
    const float early = model->getParamFloat("PARAM_X");
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 0.8f) << "it trails";
    for (int64_t t = 100; t < 5000; t += 16) physics->updateParam(*model, t);
    EXPECT_NEAR(model->getParamFloat("PARAM_X"), 0.8f, 0.01f) << "and settles at source x scale";

    const std::string groups = Python("", R"(to_json({"groups": [["PARTS_A", "PARTS_B"]]}))");
    const auto pose = L2DPose::load(groups.data(), groups.size());
    ASSERT_TRUE(pose);
    model->setPartsOpacity("PARTS_A", 0.2f);
    model->setPartsOpacity("PARTS_B", 0.7f);
    // A single call settles the group without any fade: the part at 0.7 becomes fully visible and
    // the one at 0.2 is hidden.
    pose->updateParam(*model);
    EXPECT_EQ(model->getPartsOpacity("PARTS_A"), 0);
    EXPECT_EQ(model->getPartsOpacity("PARTS_B"), 1);
}

TEST(DeformableModel, SettingsAnswerTheirKeysAndDefaults) {
    const std::string bytes = Python("", R"(to_json({
        "model": "m.dfm", "textures": ["a.png", "b.png"], "physics": "p.json",
        "expressions": [{"name": "smile", "file": "smile.json"}], "layout": {"width": 2, "center_x": 0},
        "init_param": [{"id": "PARAM_X", "val": 0.5}], "init_parts_visible": [{"id": "PARTS_A", "val": 0}],
        "motions": {"idle": [{"file": "idle.json", "fade_in": 300}, {"file": "blink.json", "sound": "s.wav"}],
                    "empty": []}}))");
    const ModelSettingJson settings(bytes.data(), bytes.size());
    ASSERT_TRUE(settings.isValid());
    EXPECT_EQ(settings.getModelFile(), "m.dfm");
    EXPECT_EQ(settings.getTextureNum(), 2);
    EXPECT_EQ(settings.getTextureFile(1), "b.png");
    // An index past the end answers an empty string, so callers need not check the count first.
    EXPECT_EQ(settings.getTextureFile(2), "");
    EXPECT_EQ(settings.getExpressionName(0), "smile");
    EXPECT_TRUE(settings.existPhysicsFile());
    EXPECT_FALSE(settings.existPoseFile());
    std::map<std::string, float> layout;
    EXPECT_TRUE(settings.getLayout(layout));
    EXPECT_EQ(layout["width"], 2);
    EXPECT_EQ(settings.getInitParamValue(0), 0.5f);
    EXPECT_EQ(settings.getInitPartsVisibleID(0), "PARTS_A");
    EXPECT_EQ(settings.getMotionGroupNum(), 2);
    EXPECT_EQ(settings.getMotionNum("idle"), 2);
    // An empty group and an unknown one both have 0 motions; only the group count of 2 shows that
    // "empty" exists.
    EXPECT_EQ(settings.getMotionNum("empty"), 0);
    EXPECT_EQ(settings.getMotionNum("none"), 0);
    EXPECT_EQ(settings.getMotionFadeIn("idle", 0), 300);
    // The getter falls back to 1000 when the file gives no fade-out, so the exist call is the way
    // to tell a default from a stored value.
    EXPECT_FALSE(settings.existMotionFadeOut("idle", 0));
    EXPECT_EQ(settings.getMotionFadeOut("idle", 0), 1000);
    EXPECT_EQ(settings.getMotionSound("idle", 1), "s.wav");
    EXPECT_FALSE(settings.existMotionSound("idle", 0));

    // The 9 bytes stop right after the colon. Broken JSON leaves an object that reports itself
    // invalid, and its getters still answer with defaults.
    const ModelSettingJson broken("{\"model\":", 9);
    EXPECT_FALSE(broken.isValid());
    EXPECT_EQ(broken.getModelFile(), "");
}

}  // namespace
