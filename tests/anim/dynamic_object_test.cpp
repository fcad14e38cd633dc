/*
 * Checks how an animator loads and plays meshes from two formats: binary bytes put together by
 * DynBytes and XML text put together by QuadXml, both describing the same two-triangle quad. A
 * test writes its files into an AssetFolder, loads them through LoadMesh, calls Update and reads
 * the corner vertices the mesh has written; colours are read after Draw. FirstCornerX gives short
 * traces of one x value for the timing tests, and ExpectSameMesh steps two animators side by side.
 * Other tests feed in damaged files, a binary model record, real pixels and the bare ReadDynMesh
 * and WriteDynMesh pair.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "anim/mesh/dyn_mesh.h"
#include "anim/mesh/dynamic_object.h"
#include "engine/binary/binary.h"
#include "tests/anim/readback_fixture.h"
#include "tests/anim/xml_text.h"

using anim_test::AssetFolder;
using anim_test::LoadAnimatorText;

namespace {

// ---- building ".dyn" files byte by byte ----

struct DynVertex { float x, y; int16_t u, v; };

// Every call appends to data at once, so calls must come in file order: animations, materials,
// then objects. The header counts are not worked out from the calls, so the constructor's numbers
// have to agree with what follows. Each builder returns the same object by reference, which lets a
// whole file be built on a temporary within one statement.
class DynBytes {
 public:
  // Writes the five header values as 4-byte integers, 20 bytes in all. PathsAndDamagedFiles
  // patches one of them by its byte offset, so their order and width matter there too.
  DynBytes(int32_t first, int32_t last, int32_t animations, int32_t materials, int32_t objects) {
    for (int32_t v : {first, last, animations, materials, objects}) data.WriteI32(v);
  }
  // The end frame belongs to the range: 0 to 1 plays two frames.
  DynBytes& Animation(const std::string& name, int32_t start, int32_t end, bool loop) {
    data.WriteString(name);
    data.WriteI32(start);
    data.WriteI32(end);
    data.WriteByte(loop ? 1 : 0);
    data.WriteString("");
    return *this;
  }
  // With the default empty list only a count of 0 follows the texture name.
  DynBytes& Material(int32_t id, const std::string& texture, std::vector<int16_t> alphas = {}) {
    data.WriteI32(id);
    data.WriteString(texture);
    data.WriteI32(static_cast<int32_t>(alphas.size()));
    for (int16_t a : alphas) data.WriteI16(a);
    return *this;
  }
  // An object whose frames move the rest pose by dx per frame (positions only).
  DynBytes& Object(const std::string& name, int32_t material, float x, float y, float z,
                   const std::vector<DynVertex>& rest, const std::vector<std::array<int32_t, 3>>& faces,
                   const std::vector<float>& frameShifts) {
    // Each shift is measured from the rest pose, not from the frame before: shifts 0, 10 and 20
    // put a vertex resting at x 64 at 64, 74 and 84. An empty list gives an object without frames.
    data.WriteString(name);
    data.WriteI32(material);
    for (float f : {x, y, z}) data.WriteFloat(f);
    data.WriteI32(static_cast<int32_t>(rest.size()));
    for (const DynVertex& v : rest) {
      data.WriteFloat(v.x);
      data.WriteFloat(v.y);
      // Texture coordinates are stored in whole thousandths: 750 is read back as 0.75.
      data.WriteI16(v.u);
      data.WriteI16(v.v);
    }
    data.WriteI32(static_cast<int32_t>(faces.size()));
    for (const auto& f : faces) {
      for (int32_t corner : f) data.WriteI32(corner);
    }
    data.WriteI32(static_cast<int32_t>(frameShifts.size()));
    // After this byte a frame holds x and y for each rest vertex, in rest order. Without rest
    // vertices a frame therefore takes no bytes at all, which WriterAndReaderAgreeOnEmptyFrames
    // depends on.
    data.WriteByte(1);
    for (float dx : frameShifts) {
      for (const DynVertex& v : rest) {
        data.WriteFloat(v.x + dx);
        data.WriteFloat(v.y);
      }
    }
    return *this;
  }
  // Makes the parent folders first, since a file cannot be created in a folder that is not there.
  // ASSERT_TRUE needs a function returning void, and when it fails it ends Save alone: the calling
  // test goes on.
  void Save(const AssetFolder& folder, const std::string& relative) {
    std::filesystem::create_directories((folder.Root() / relative).parent_path());
    ASSERT_TRUE(data.SaveToFile((folder.Root() / relative).string()));
  }
  SBinary data;
};

// The right-hand vertices 1 and 3 rest at x 64, the number from which the x traces in the tests
// start.
const std::vector<DynVertex> kQuad = {{0, 0, 250, 750}, {64, 0, 1000, 750}, {0, 10.7f, 250, 0}, {64, 10.7f, 1000, 0}};
// The two triangles share the edge between vertices 1 and 2.
const std::vector<std::array<int32_t, 3>> kQuadFaces = {{0, 1, 2}, {1, 3, 2}};

// The XML twin of kQuad: x 64.9 keeps 64; u is unwrap_y and v unwrap_x.
std::string QuadVertices(float dx) {
  // With a shift of 4 the x of 64.9 becomes 68.9 and is cut to 68, equal to the binary 64 + 4. The
  // shifts have to be whole and not negative for the twins to agree: a shift of 0.5 would give 65
  // here against 64.5 there.
  auto vertex = [&](int id, float x, const char* y, const char* u, const char* v) {
    return "<VERTEX id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(x + dx) + "\" y=\"" + y +
           "\" z=\"5\" unwrap_x=\"" + v + "\" unwrap_y=\"" + u + "\"/>";
  };
  return vertex(0, 0.4f, "0", "0.25", "0.75") + vertex(1, 64.9f, "0", "1", "0.75") +
         vertex(2, 0, "10.7", "0.25", "0") + vertex(3, 64, "10.7", "1", "0");
}

// Face 1 is listed before face 0, while ExpectSameMesh compares faces by position, so the loader
// has to put them in id order to match kQuadFaces. All frames carry the same time_value, which
// leaves only their id and order to tell them apart.
std::string QuadXml(const std::string& scene, const std::vector<float>& frameShifts, const std::string& extra = "") {
  std::string text = "<DYNAMIC>" + scene + extra +
                     "<MATERIAL id=\"1\" texture=\"meshes/quad\"/>"
                     "<OBJECT meterial_id=\"1\" id=\"quad\" x=\"100\" y=\"100\" z=\"0\"><OBJDEF>"
                     "<FACE id=\"1\" a=\"1\" b=\"3\" c=\"2\"/><FACE id=\"0\" a=\"0\" b=\"1\" c=\"2\"/>" +
                     QuadVertices(0) + "</OBJDEF>";
  for (size_t f = 0; f < frameShifts.size(); ++f) {
    text += "<FRAME id=\"" + std::to_string(f) + "\" time_value=\"9\">" + QuadVertices(frameShifts[f]) + "</FRAME>";
  }
  return text + "</OBJECT></DYNAMIC>";
}

// The model is named mesh, which is why its handles are looked up as mesh.pos or mesh.trans. The
// check is an EXPECT because gtest's ASSERT macros do not compile in a function that returns a
// value; after a failure the caller still receives the null pointer.
CDynamicObject* LoadMesh(CAnimator& animator, const std::string& attributes) {
  LoadAnimatorText(animator, "<ANIMATOR><MODEL type=\"dynamic_object\" id=\"mesh\" " + attributes + "/></ANIMATOR>");
  auto* mesh = CastByTag<CDynamicObject>(animator.GetModel("mesh"));
  EXPECT_NE(mesh, nullptr);
  return mesh;
}

// The x of the first written corner (corner b of the first face), per update.
std::vector<float> FirstCornerX(CAnimator& animator, CDynamicObject* mesh, float dt, int updates) {
  // Each entry is read after its update, so the state before the first update is not in the list.
  // The animator keeps its frame and time between calls, so a test can split one trace over
  // several calls with different dt. The mesh needs at least one object with a face, as neither
  // front() nor vertices[0] is checked.
  std::vector<float> xs;
  for (int i = 0; i < updates; ++i) {
    animator.Update(dt);
    xs.push_back(mesh->Objects().front()->vertices[0].x);
  }
  return xs;
}

// These are written corners, not shared vertices: the quad's two faces give six of them. The sizes
// are asserted first because the loop indexes both lists by the length of a. The z values are not
// compared.
void ExpectSameVertices(const std::vector<TVertex>& a, const std::vector<TVertex>& b, const std::string& what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_FLOAT_EQ(a[i].x, b[i].x) << what << " corner " << i;
    EXPECT_FLOAT_EQ(a[i].y, b[i].y) << what << " corner " << i;
    EXPECT_FLOAT_EQ(a[i].u, b[i].u) << what << " corner " << i;
    EXPECT_FLOAT_EQ(a[i].v, b[i].v) << what << " corner " << i;
    EXPECT_EQ(a[i].colour, b[i].colour) << what << " corner " << i;
  }
}

// Compares the loaded data first and the played frames after it. Each size is asserted before a
// loop that indexes both meshes, so a mismatch ends the comparison instead of reading past the
// shorter list.
void ExpectSameMesh(CAnimator& animatorA, CDynamicObject* a, CAnimator& animatorB, CDynamicObject* b) {
  ASSERT_EQ(a->Objects().size(), b->Objects().size());
  for (size_t k = 0; k < a->Objects().size(); ++k) {
    const auto& oa = *a->Objects()[k];
    const auto& ob = *b->Objects()[k];
    EXPECT_EQ(oa.name, ob.name);
    EXPECT_EQ(oa.materialId, ob.materialId);
    ASSERT_EQ(oa.rest.vertices.size(), ob.rest.vertices.size());
    ASSERT_EQ(oa.frames.size(), ob.frames.size());
    for (size_t f = 0; f < oa.frames.size(); ++f) EXPECT_EQ(oa.frames[f].frame, ob.frames[f].frame);
    ASSERT_EQ(oa.faces.size(), ob.faces.size());
    for (size_t f = 0; f < oa.faces.size(); ++f) {
      EXPECT_EQ(std::vector<int32_t>({oa.faces[f].a, oa.faces[f].b, oa.faces[f].c}),
                std::vector<int32_t>({ob.faces[f].a, ob.faces[f].b, ob.faces[f].c}));
    }
  }
  EXPECT_EQ(a->Centre(), b->Centre());
  EXPECT_EQ(animatorA.GetHandleVector("mesh.pos"), animatorB.GetHandleVector("mesh.pos"));
  // The corners are compared before each update, so the rounds cover the state after loading and
  // after one to four updates. At anim_speed 40 an update of 0.04 s is one frame long, so a
  // two-frame loop is seen going round more than once.
  for (int step = 0; step < 5; ++step) {
    for (size_t k = 0; k < a->Objects().size(); ++k) {
      ExpectSameVertices(a->Objects()[k]->vertices, b->Objects()[k]->vertices, "step " + std::to_string(step));
    }
    animatorA.Update(0.04f);
    animatorB.Update(0.04f);
  }
}

TEST(DynamicMesh, BinaryAndXmlTwinsLoadToTheSameMeshAndFrames) {
  AssetFolder folder;
  DynBytes(0, 1, 1, 1, 1)
      .Animation("wave", 0, 1, true)
      .Material(1, "meshes/quad")
      .Object("quad", 1, 100, 100, 0, kQuad, kQuadFaces, {0, 4})
      .Save(folder, "assets/meshes/quad.dyn");
  folder.Write("assets/meshes/quad.xml",
               QuadXml("<SCENE first_frame=\"0\" last_frame=\"1\"/>", {0, 4}, "<ANIMATION name=\"wave\" start=\"0\" end=\"1\"/>"));
  CAnimator binaryAnimator, xmlAnimator;
  // The scripts are named differently on purpose of the format: the binary one from the working
  // folder with assets in its path, the XML one from inside assets.
  CDynamicObject* binary = LoadMesh(binaryAnimator, R"(script="assets/meshes/quad.dyn" anim_speed="40")");
  CDynamicObject* xml = LoadMesh(xmlAnimator, R"(script="meshes/quad.xml" anim_speed="40")");
  // The XML vertex: x cut to 64, y kept, u from unwrap_y and v from unwrap_x.
  const CDynamicObject::TMeshVertex& corner = xml->Objects().front()->rest.vertices[3];
  EXPECT_EQ(corner.x, 64.0f);
  EXPECT_FLOAT_EQ(corner.y, 10.7f);
  EXPECT_FLOAT_EQ(corner.u, 1.0f);
  EXPECT_FLOAT_EQ(corner.v, 0.0f);
  EXPECT_FLOAT_EQ(binary->Objects().front()->rest.vertices[0].v, 0.75f);
  // Each starts its own animation over the same looping range.
  EXPECT_EQ(binary->CurrentAnimation()->name, "wave");
  // The XML file lists wave as well, but its SCENE gives it a default animation to start with;
  // XmlWithoutSceneHasNoAnimationAndDoesNotStep shows the same list without a SCENE.
  EXPECT_EQ(xml->CurrentAnimation()->name, "default");
  ExpectSameMesh(binaryAnimator, binary, xmlAnimator, xml);
}

TEST(DynamicMesh, CommittedFlagTwinsMatch) {
  // The demo flag under the repository's assets, read from there.
  const std::filesystem::path previous = std::filesystem::current_path();
  // Script paths are taken from the working folder, so it moves to the source tree for both loads.
  // The inner block closes before the folder is set back, so both animators are destroyed by then.
  std::filesystem::current_path(testing_support::SourceDir());
  {
    CAnimator binaryAnimator, xmlAnimator;
    CDynamicObject* binary = LoadMesh(binaryAnimator, R"(script="assets/meshes/flag.dyn")");
    CDynamicObject* xml = LoadMesh(xmlAnimator, R"(script="meshes/flag.xml")");
    ASSERT_FALSE(binary->Objects().empty());
    // A single frame would let the stepping part of ExpectSameMesh pass without any movement to
    // compare.
    EXPECT_GT(binary->Objects().front()->frames.size(), 1u);
    ExpectSameMesh(binaryAnimator, binary, xmlAnimator, xml);
  }
  std::filesystem::current_path(previous);
}

TEST(DynamicMesh, BinaryDefaultPlaysOnceAndXmlDefaultLoops) {
  AssetFolder folder;
  // The header announces no animations, so the mesh plays frames 0 to 2 by default, and no
  // materials, although the object names material 1.
  DynBytes(0, 2, 0, 0, 1).Object("quad", 1, 0, 0, 0, kQuad, kQuadFaces, {0, 10, 20}).Save(folder, "assets/once.dyn");
  folder.Write("assets/loop.xml", QuadXml("<SCENE first_frame=\"0\" last_frame=\"2\"/>", {0, 10, 20}));
  CAnimator once, loop;
  CDynamicObject* binary = LoadMesh(once, R"(script="assets/once.dyn" anim_speed="100")");
  CDynamicObject* xml = LoadMesh(loop, R"(script="loop.xml" anim_speed="100")");
  EXPECT_FALSE(binary->CurrentAnimation()->loop);
  // Corner b of the first face is rest vertex 1 (x 64); each step shows the frame it leaves.
  EXPECT_EQ(FirstCornerX(once, binary, 0.1f, 5), (std::vector<float>{64, 74, 84, 84, 84}));
  // Both show 84 in the third update. In the fourth the looping mesh shows frame 0 again, while
  // the other stays on frame 2.
  EXPECT_EQ(FirstCornerX(loop, xml, 0.1f, 5), (std::vector<float>{64, 74, 84, 64, 74}));
  // One long update steps several frames and keeps the rest of the time.
  CAnimator fast;
  CDynamicObject* quick = LoadMesh(fast, R"(script="loop.xml" anim_speed="33")");
  fast.Update(0.1f);
  // Three steps of 33 ms use 0.099 s of the 0.1 s, so 0.001 s is carried over to the next update.
  EXPECT_NEAR(quick->FrameTime(), 0.001f, 1e-5);
  EXPECT_EQ(quick->Objects().front()->cursor.current, 0);  // three steps over frames 0, 1, 2
}

TEST(DynamicMesh, InterpolatesBetweenFramesAndHoldsTheEndOfAOneOffRange) {
  AssetFolder folder;
  folder.Write("assets/loop.xml", QuadXml("<SCENE first_frame=\"0\" last_frame=\"2\"/>", {0, 10, 20}));
  DynBytes(0, 2, 0, 0, 1).Object("quad", 1, 0, 0, 0, kQuad, kQuadFaces, {0, 10, 20}).Save(folder, "assets/once.dyn");
  CAnimator animator;
  // 125 ms a frame and binary fractions of it, so the steps fall exactly.
  CDynamicObject* mesh = LoadMesh(animator, R"(script="loop.xml" anim_speed="125" interpol="true")");
  // Halfway between 64 and 74 is 69.
  EXPECT_EQ(FirstCornerX(animator, mesh, 0.0625f, 1), (std::vector<float>{69}));   // frame 0 toward 1, halfway
  EXPECT_EQ(FirstCornerX(animator, mesh, 0.0625f, 1), (std::vector<float>{69}));   // a step writes nothing
  EXPECT_EQ(FirstCornerX(animator, mesh, 0.03125f, 1), (std::vector<float>{76.5f}));  // 1 toward 2, a quarter
  // A quarter of frame 1's time had passed; three quarters more complete it, so this update steps
  // to frame 2.
  animator.Update(0.09375f);
  EXPECT_EQ(FirstCornerX(animator, mesh, 0.0625f, 1), (std::vector<float>{74}));   // 2 back toward 0
  // Completes the other half of frame 2, so the next call begins at frame 0 with no time passed.
  animator.Update(0.0625f);
  EXPECT_EQ(FirstCornerX(animator, mesh, 0.0625f, 1), (std::vector<float>{69}));

  CAnimator once;
  CDynamicObject* held = LoadMesh(once, R"(script="assets/once.dyn" anim_speed="125" interpol="true")");
  // Once at its end frame the range goes nowhere: the picture stays as it was last drawn.
  EXPECT_EQ(FirstCornerX(once, held, 0.0625f, 8), (std::vector<float>{69, 69, 79, 79, 79, 79, 79, 79}));
  EXPECT_EQ(held->Objects().front()->cursor.current, 2);
  EXPECT_EQ(held->Objects().front()->cursor.next, 2);
}

TEST(DynamicMesh, DrawOrderTransparencyAndAlphaFrames) {
  AssetFolder folder;
  DynBytes(0, 1, 0, 2, 3)
      .Material(1, "meshes/plain")
      .Material(2, "meshes/fading", {200, 100})
      .Object("a", 1, 0, 0, 2, kQuad, kQuadFaces, {})
      .Object("b", 2, 30, 60, 1, kQuad, kQuadFaces, {0, 0})
      .Object("c", 1, 90, 0, 2, kQuad, kQuadFaces, {})
      .Save(folder, "assets/three.dyn");
  CAnimator animator;
  CDynamicObject* mesh = LoadMesh(animator, R"(script="assets/three.dyn" trans="0.5")");
  std::vector<std::string> order;
  for (const auto& object : mesh->Objects()) order.push_back(object->name);
  // Objects are sorted by rising z: b has 1 and comes first, while a and c share 2 and keep their
  // file order. The indices used below are places in this order, so Objects()[0] is b and
  // Objects()[1] is a.
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c"}));
  // The centre is the average of the object positions: (0 + 30 + 90) / 3 = 40 and (0 + 60 + 0) / 3
  // = 20. The position handle starts out equal to it.
  EXPECT_EQ(mesh->Centre(), TVec2(40, 20));
  EXPECT_EQ(animator.GetHandleVector("mesh.pos"), TVec2(40, 20));

  struct Case { float trans; uint32_t plain, fading; };
  // The alpha is trans times 255, or times the material's alpha of 200, cut to a whole number of
  // which the low 8 bits are kept. At 0.5 this gives 127 and 100; at 1.5 it gives 382 and 300,
  // which wrap to 126 and 44.
  for (const Case& c : {Case{0.5f, 127, 100}, Case{1.5f, 126, 44}, Case{1.0f, 255, 200}}) {
    static_cast<CFloatHandle*>(animator.GetHandle("mesh.trans"))->SetValue(c.trans);
    animator.Draw();
    EXPECT_EQ(mesh->Objects()[1]->vertices[0].colour, (c.plain << 24) | 0xFFFFFFu) << c.trans;
    EXPECT_EQ(mesh->Objects()[0]->vertices[5].colour, (c.fading << 24) | 0xFFFFFFu) << c.trans;
  }
  // The last case left trans at 1, so the alpha frame reaches the colour unscaled.
  animator.Update(0.04f);  // the alpha frame steps to 200, then 100
  animator.Draw();
  EXPECT_EQ(mesh->Objects()[0]->vertices[0].colour >> 24, 200u);
}

TEST(DynamicMesh, XmlWithoutSceneHasNoAnimationAndDoesNotStep) {
  AssetFolder folder;
  folder.Write("assets/noscene.xml", QuadXml("", {0, 10}, "<ANIMATION name=\"move\" start=\"0\" end=\"1\"/>"));
  CAnimator animator;
  // The capture has to exist before LoadMesh, because the message is logged during loading.
  testing_support::LogCapture log;
  CDynamicObject* mesh = LoadMesh(animator, R"(script="noscene.xml" anim_speed="10")");
  EXPECT_TRUE(log.Contains("no SCENE"));
  // Listing an animation is not enough to start it: move is in the file, yet none is current.
  EXPECT_EQ(mesh->CurrentAnimation(), nullptr);
  EXPECT_EQ(FirstCornerX(animator, mesh, 0.1f, 3), (std::vector<float>{64, 64, 64}));
  // An unknown name leaves the mesh without an animation.
  mesh->SetMeshAnimation("nothing");
  EXPECT_EQ(mesh->CurrentAnimation(), nullptr);
  mesh->SetMeshAnimation("move");
  // At 10 ms a frame each update is one step, and the third value is frame 0 again: an animation
  // from XML loops.
  EXPECT_EQ(FirstCornerX(animator, mesh, 0.01f, 3), (std::vector<float>{64, 74, 64}));
}

// Mends: a mesh name leading out of the game's folder opened any file.
TEST(DynamicMesh, PathsAndDamagedFiles) {
  AssetFolder folder;
  DynBytes bytes(0, 0, 0, 0, 1);
  bytes.Object("quad", 1, 0, 0, 0, kQuad, kQuadFaces, {});
  bytes.Save(folder, "assets/mesh/good.dyn");
  bytes.Save(folder, "outside.dyn");
  const std::vector<uint8_t> whole = bytes.data.CopyOut();
  // Cut short, and with a count that promises more than the file holds.
  SBinary cut;
  // The last 3 bytes are missing, so the final face corner is incomplete.
  cut.Append(whole.data(), static_cast<int32_t>(whole.size()) - 3);
  ASSERT_TRUE(cut.SaveToFile((folder.Root() / "assets/mesh/cut.dyn").string()));
  std::vector<uint8_t> huge = whole;
  // Four 4-byte values come before the count, so it begins at byte 16.
  huge[16] = 0xFF;  // the object count
  SBinary big;
  big.Append(huge.data(), static_cast<int32_t>(huge.size()));
  ASSERT_TRUE(big.SaveToFile((folder.Root() / "assets/mesh/huge.dyn").string()));
  // The quad has vertices 0 to 3, so corner 4 and corner -1 name nothing and two of the three
  // faces go.
  DynBytes(0, 0, 0, 0, 1)
      .Object("bad", 1, 0, 0, 0, kQuad, {{0, 1, 2}, {1, 3, 4}, {-1, 0, 1}}, {})
      .Save(folder, "assets/mesh/corners.dyn");

  struct Case { std::string script; size_t objects; size_t faces; bool error; };
  // The kind of a file is taken from the three characters after the first dot in its name. The
  // name good.dyn/../../outside.dyn therefore passes as dyn and gets as far as the folder check,
  // which refuses it with an error; ../outside.dyn finds no reader and logs none.
  const Case cases[] = {
      {"assets/mesh/good.dyn", 1, 2, false},
      {"assets/MESH/Good.dyn", 1, 2, false},  // letter case differs
      {"outside.dyn", 1, 2, false},           // named from the working folder, as it stands
      {"mesh/good.dyn", 0, 0, false},         // no "assets/" is put in front
      {"good.dyn/../../outside.dyn", 0, 0, true},  // refused: outside the game's folder
      {"good.xml/../../outside.xml", 0, 0, true},
      {"../outside.dyn", 0, 0, false},       // its kind is "./o": no reader
      {"./mesh/good.dyn", 0, 0, false},      // its kind is "/me": no reader
      {"assets/mesh/missing.dyn", 0, 0, false},
      {"mesh/good.png", 0, 0, false},
      {"assets/mesh/cut.dyn", 0, 0, true},
      {"assets/mesh/huge.dyn", 0, 0, true},
      {"assets/mesh/corners.dyn", 1, 1, true},      // faces naming no vertex are dropped
      {"mesh/missing.xml", 0, 0, false},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case keeps one case's errors out of the next.
    testing_support::LogCapture log;
    CAnimator animator;
    CDynamicObject* mesh = LoadMesh(animator, "script=\"" + c.script + "\"");
    // Asserted, since front() below needs the object to be there.
    ASSERT_EQ(mesh->Objects().size(), c.objects) << c.script;
    if (c.objects > 0) {
      EXPECT_EQ(mesh->Objects().front()->faces.size(), c.faces) << c.script;
    }
    EXPECT_EQ(!log.errors().empty(), c.error) << c.script;
    // Nothing is checked after these two calls; they run so that an empty mesh is also updated and
    // drawn.
    animator.Update(1.0f);
    animator.Draw();
  }
}

TEST(DynamicMesh, BinaryModelRecordAppliesItsPresentValues) {
  AssetFolder folder;
  DynBytes(0, 1, 0, 0, 1).Object("quad", 1, 10, 20, 0, kQuad, kQuadFaces, {0, 5}).Save(folder, "assets/m.dyn");
  SBinary record;
  // In the record a byte of 0 means that the value follows and 1 that it is left out, so an absent
  // value takes one byte. The order is fixed, and skipping a byte would shift everything after it.
  record.WriteByte(0);
  record.WriteString("assets/m.dyn");
  record.WriteByte(0);
  record.WriteFloat(300);  // x
  record.WriteByte(1);     // no y
  record.WriteByte(0);
  record.WriteFloat(2);    // scale
  record.WriteByte(1);     // no angle
  record.WriteByte(0);
  record.WriteFloat(0.5f);  // trans
  record.WriteByte(0);
  record.WriteI16(4);      // cent_x
  record.WriteByte(1);     // no cent_y
  record.WriteByte(0);
  record.WriteI16(50);     // anim_speed
  // This 0 announces the value, and the 1 after it is the value itself.
  record.WriteByte(0);
  record.WriteByte(1);     // interpol
  CAnimator animator;
  auto* mesh = new CDynamicObject(&animator, "mesh");
  // The handles are looked up by name through the animator below, so the model has to be in its
  // list.
  animator.Models().push_back(mesh);
  mesh->LoadBinary(record);
  EXPECT_EQ(animator.GetHandleVector("mesh.pos"), TVec2(300, 20));  // y from the centre
  EXPECT_FLOAT_EQ(animator.GetHandleFloat("mesh.scale"), 2);
  EXPECT_FLOAT_EQ(animator.GetHandleFloat("mesh.trans"), 0.5f);
  // cent_x comes from the record, and the missing cent_y leaves the 20 from the object's position.
  EXPECT_EQ(mesh->Centre(), TVec2(4, 20));
  EXPECT_EQ(mesh->AnimSpeed(), 50);
  EXPECT_TRUE(mesh->Interpolates());
  EXPECT_TRUE(mesh->Objects().front()->interpol);
  // Halfway between frames 0 and 1, each placed by the new matrix: (x - 4) * 2 + 300.
  animator.Update(0.025f);
  // 0.025 s is half of 50 ms, so x is halfway from 64 to 69, at 66.5, and (66.5 - 4) * 2 + 300 =
  // 425.
  EXPECT_FLOAT_EQ(mesh->Objects().front()->vertices[0].x, 425);

  // Ends right after the byte that announces x. The script named before it loads without trouble
  // above, yet the broken record must leave no objects.
  SBinary cut;
  cut.WriteByte(0);
  cut.WriteString("assets/m.dyn");
  cut.WriteByte(0);
  testing_support::LogCapture log;
  CDynamicObject broken(&animator, "broken");
  broken.LoadBinary(cut);
  EXPECT_TRUE(broken.Objects().empty());
  EXPECT_FALSE(log.errors().empty());
}

}  // namespace

namespace {

using MeshReadback = anim_test::ReadbackTest;

TEST_F(MeshReadback, ObjectsDrawTheirTextureAndFadeWithTrans) {
  constexpr uint32_t kRed = 0xFFE4572Eu, kTeal = 0xFF29A19Cu, kMustard = 0xFFF3A712u, kLeaf = 0xFF76B041u;
  // One colour per quarter, so a flipped or swapped texture coordinate would show as a wrong
  // colour.
  Assets().Png("assets/quad.png", 2, 2, [&](int x, int y) { return y == 0 ? (x == 0 ? kRed : kTeal) : (x == 0 ? kMustard : kLeaf); });
  const std::vector<DynVertex> square = {{0, 0, 0, 0}, {8, 0, 1000, 0}, {0, 8, 0, 1000}, {8, 8, 1000, 1000}};
  // The object sits at (4, 4), which is also the mesh's centre and so its starting position; the
  // corners therefore stay at 0 to 8 and fill the 8 by 8 target.
  DynBytes(0, 0, 0, 1, 1).Material(1, "quad").Object("square", 1, 4, 4, 0, square, kQuadFaces, {}).Save(Assets(), "assets/square.dyn");
  CAnimator animator;
  CDynamicObject* mesh = LoadMesh(animator, R"(script="assets/square.dyn")");
  ASSERT_NE(mesh->Objects().front()->texture.Get(), nullptr);
  auto at = [](const std::vector<uint32_t>& pixels, int x, int y) { return pixels[static_cast<size_t>(y) * 8 + x]; };
  const auto opaque = DrawInto(8, 8, [&] { animator.Draw(); });
  // Each texel covers 4 by 4 pixels, and the pixels looked at lie away from the borders at 4.
  EXPECT_EQ(at(opaque, 1, 1), kRed);
  EXPECT_EQ(at(opaque, 6, 1), kTeal);
  EXPECT_EQ(at(opaque, 1, 6), kMustard);
  EXPECT_EQ(at(opaque, 6, 6), kLeaf);
  static_cast<CFloatHandle*>(animator.GetHandle("mesh.trans"))->SetValue(0.5f);
  const auto faded = DrawInto(8, 8, [&] { animator.Draw(); });
  // Half of 255 is 127.5, so rounding either way is accepted.
  EXPECT_NEAR(static_cast<int>(at(faded, 1, 1) >> 24), 127, 1);
}

// Steps of 0 ms would never use up the time that has passed, so the mesh has to stand still and
// say so in the log.
TEST(DynamicMesh, AFrameTimeOfZeroHoldsTheFirstFrame) {
  AssetFolder folder;
  folder.Write("assets/loop.xml", QuadXml("<SCENE first_frame=\"0\" last_frame=\"2\"/>", {0, 10, 20}));
  testing_support::LogCapture log;
  CAnimator animator;
  CDynamicObject* mesh = LoadMesh(animator, R"(script="loop.xml" anim_speed="0")");
  EXPECT_TRUE(log.Contains("holds the first frame"));
  EXPECT_EQ(FirstCornerX(animator, mesh, 0.1f, 3), (std::vector<float>{64, 64, 64}));
}

}  // namespace

TEST(DynamicMesh, WriterAndReaderAgreeOnEmptyFrames) {
  // An object without vertices has frames that take no bytes; what follows it (here an
  // object that loses a face on reading, so it is written shorter) must not matter.
  DynBytes bytes(0, 0, 0, 0, 2);
  // The count of 1108 has no bytes behind it, so a reader cannot judge it by how much data is
  // left.
  bytes.Object("empty", 1, 0, 0, 0, {}, {}, std::vector<float>(1108))
      .Object("quad", 1, 0, 0, 0, kQuad, {{0, 1, 2}, {-1, 0, 1}, {1, 3, 2}, {9, 9, 9}}, {});
  testing_support::LogCapture log;
  TDynMesh mesh;
  ASSERT_TRUE(ReadDynMesh(bytes.data, mesh, "empty frames"));
  SBinary written;
  ASSERT_TRUE(WriteDynMesh(mesh, written));
  TDynMesh again;
  ASSERT_TRUE(ReadDynMesh(written, again, "written back"));
  EXPECT_EQ(again.objects.at(0).frames.size(), 1108u);
  // Two of the four faces name missing vertices and were dropped by the first read. At 12 bytes a
  // face the object is 24 bytes shorter when written back, and the frames before it must still be
  // accepted.
  EXPECT_EQ(again.objects.at(1).faces.size(), 2u);

  // Past the limit both refuse.
  DynBytes tooMany(0, 0, 0, 0, 1);
  tooMany.Object("empty", 1, 0, 0, 0, {}, {}, std::vector<float>(kMaxMeshFrames + 1));
  EXPECT_FALSE(ReadDynMesh(tooMany.data, mesh, "too many"));
  EXPECT_TRUE(log.Contains("brings the mesh to more than"));
  // Starts over with one blank object, so nothing left from the earlier reads plays a part in the
  // writer's answer.
  mesh.objects.assign(1, TMeshObjectRecord());
  mesh.objects[0].frames.resize(kMaxMeshFrames + 1);
  // Gives the frames distinct, rising numbers, which leaves their count as the thing to refuse.
  for (size_t f = 0; f < mesh.objects[0].frames.size(); ++f) mesh.objects[0].frames[f].frame = static_cast<int32_t>(f);
  SBinary refused;
  EXPECT_FALSE(WriteDynMesh(mesh, refused));
  EXPECT_TRUE(log.Contains("cannot be written"));
}
