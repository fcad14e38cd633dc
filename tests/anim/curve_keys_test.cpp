// Curve keys read from files hold finite numbers: a key with a number that is not (nan,
// an infinity, a float overflow) is left out with an error, and the curve keeps its
// other keys.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/animator.h"
#include "anim/particles/particle_models.h"
#include "engine/binary/binary.h"
#include "tests/anim/particle_fixtures.h"
#include "tests/support/test_support.h"

using particle_test::FakeClock;
using particle_test::Xml;

namespace {

template <class Key>
std::vector<float> KeyTimes(const std::vector<Key>& keys) {
  std::vector<float> times;
  for (const Key& key : keys) times.push_back(key.t);
  return times;
}

// A middle key at t 0.5 with the named fields, one of them (`bad`) reading `number`.
std::string MiddleKey(const char* element, const std::vector<const char*>& fields, const std::string& bad,
                      const std::string& number) {
  const std::map<std::string, std::string> defaults = {
      {"t", "0.5"}, {"val", "5"}, {"x", "5"}, {"y", "5"}, {"k", "0.5"}};
  std::string text = std::string("<") + element;
  for (const char* field : fields)
    text += std::string(" ") + field + "=\"" + (field == bad ? number : defaults.at(field)) + "\"";
  return text + "/>";
}

std::unique_ptr<CParticleSystem> LoadParticles(const std::string& update) {
  Xml xml(R"(<MODEL max_particle="1" emission="1"><CREATE delay="0"><CPOS type="value"/><CVEL type="value"/>
      <CACC type="value"/><CGRAV type="value"/><CTANACC type="value"/><CAGE type="value" val="1"/>
      <CSIZE type="value" x="4" y="4"/><CANGLE type="value"/></CREATE><UPDATE>)" +
          update + "</UPDATE></MODEL>");
  auto system = std::make_unique<CParticleSystem>(nullptr, "sys");
  system->Load(xml.First());
  return system;
}

void AppendFloat(std::vector<uint8_t>& bytes, float value) {
  uint8_t raw[4];
  std::memcpy(raw, &value, sizeof raw);
  bytes.insert(bytes.end(), raw, raw + 4);
}

// A binary "1d" function driving "x" with the keys (0, 0), (0.5, 5) and (1, 10); the
// middle key's field `bad` (none when empty) holds `number`.
std::vector<float> BinaryKeyTimes(const std::string& bad, float number) {
  // The animation "" holding one function "" of kind 1 driving "x", neither linear nor
  // cyclic; its keys follow.
  std::vector<uint8_t> bytes = {0x02, 0x01, 0x00, 0x00, 0x01, 0x01, 0x02, 0x01, 0x00,
                                0x00, 0x01, 0x02, 0x00, 0x78, 0x00, 0x01, 0x01};
  auto key = [&](float t, float val, float k) {
    bytes.push_back(0x01);
    AppendFloat(bytes, t);
    AppendFloat(bytes, val);
    bytes.push_back(0x00);  // the weight is present
    AppendFloat(bytes, k);
  };
  key(0, 0, 0.5f);
  key(bad == "t" ? number : 0.5f, bad == "val" ? number : 5, bad == "k" ? number : 0.5f);
  key(1, 10, 0.5f);
  bytes.push_back(0x00);  // the end of the keys
  bytes.push_back(0x00);  // the end of the animation
  CAnimator animator;
  SBinary data;
  data.Attach(bytes.data(), static_cast<int32_t>(bytes.size()));
  animator.LoadBinary(data);
  CAnimator::CAnim* anim = animator.GetAnimation("");
  if (!anim || anim->Functions().empty()) return {};
  auto* function = CastByTag<CAnimFunction1D>(anim->Functions().front().get());
  return function ? KeyTimes(function->spline.Keys()) : std::vector<float>{};
}

}  // namespace

// Mends: a key time that is not a number broke the sorted order of its list, so the
// colour search of a particle stepped past the end of its keys; a value or weight that
// is not finite turned every value of the curve into a non-number.
TEST(CurveKeys, AKeyWithANumberThatIsNotFiniteIsLeftOutByEveryReader) {
  struct TReader {
    const char* name;
    std::vector<const char*> fields;
    // The times of the keys loaded from keys at 0 and 1 around the given middle key.
    std::function<std::vector<float>(const std::string& middle)> load;
  };
  const TReader readers[] = {
      {.name = "FUNC 1d",
       .fields = {"t", "val", "k"},
       .load =
           [](const std::string& middle) {
             Xml xml(R"(<FUNC type="1d" name="f" handle="x"><POINT t="0" val="0"/>)" + middle +
                     R"(<POINT t="1" val="10"/></FUNC>)");
             CAnimFunction1D function(nullptr, "f");
             function.Load(xml.First());
             return KeyTimes(function.spline.Keys());
           }},
      {.name = "FUNC 2d",
       .fields = {"t", "x", "y", "k"},
       .load =
           [](const std::string& middle) {
             Xml xml(R"(<FUNC type="2d" name="f" handle="pos"><POINT t="0" x="0" y="0"/>)" + middle +
                     R"(<POINT t="1" x="10" y="10"/></FUNC>)");
             CAnimFunction2D function(nullptr, "f");
             function.Load(xml.First());
             return KeyTimes(function.spline.Keys());
           }},
      {.name = "particle SIZE",
       .fields = {"t", "val", "k"},
       .load =
           [](const std::string& middle) {
             auto system =
                 LoadParticles(R"(<SIZE><POINT t="0" val="0"/>)" + middle + R"(<POINT t="1" val="1"/></SIZE>)");
             return KeyTimes(system->GetUpdate().size.spline.Keys());
           }},
      {.name = "particle COLOR",
       .fields = {"t"},
       .load =
           [](const std::string& middle) {
             auto system = LoadParticles(R"(<COLOR><CLR a="255" t="0"/>)" + middle + R"(<CLR a="0" t="1"/></COLOR>)");
             return KeyTimes(system->GetUpdate().color.Keys());
           }},
  };
  const std::vector<float> kept = {0.0f, 1.0f};
  for (const TReader& reader : readers) {
    const char* element = std::string(reader.name) == "particle COLOR" ? "CLR" : "POINT";
    SCOPED_TRACE(reader.name);
    EXPECT_EQ(reader.load(MiddleKey(element, reader.fields, "", "")), (std::vector<float>{0.0f, 0.5f, 1.0f}));
    for (const char* field : reader.fields) {
      for (const char* number : {"nan", "inf", "-inf", "1e39"}) {
        SCOPED_TRACE(std::string(field) + "=" + number);
        testing_support::LogCapture log;
        EXPECT_EQ(reader.load(MiddleKey(element, reader.fields, field, number)), kept);
        EXPECT_TRUE(log.Contains(std::string(element) + " " + field + "="))
            << (log.errors().empty() ? "" : log.errors().back());
        EXPECT_TRUE(log.Contains("is not a finite number; the key is left out"));
      }
    }
  }
  // The binary form: the same rule for its keys.
  EXPECT_EQ(BinaryKeyTimes("", 0), (std::vector<float>{0.0f, 0.5f, 1.0f}));
  for (const char* field : {"t", "val", "k"}) {
    for (float number : {NAN, INFINITY, -INFINITY}) {
      SCOPED_TRACE(std::string("binary ") + field + "=" + std::to_string(number));
      testing_support::LogCapture log;
      EXPECT_EQ(BinaryKeyTimes(field, number), kept);
      EXPECT_TRUE(log.Contains(std::string("key ") + field + "="));
    }
  }
}

// A particle whose only colour key has no time used to be coloured by reading past the
// end of the key list; now it has no colour keys and is opaque black.
TEST(CurveKeys, AParticleColourKeyAtNoTimeLeavesTheParticleOpaqueBlack) {
  FakeClock clock;
  testing_support::LogCapture log;
  auto system = LoadParticles(R"(<COLOR><CLR r="255" a="255" t="nan"/></COLOR>)");
  system->Update(0.1f);  // created
  system->Update(0.1f);  // updated
  ASSERT_EQ(system->GetParticleCount(), 1);
  EXPECT_EQ(system->Records()[0].colour, 0xFF000000u);
  EXPECT_TRUE(log.Contains("particle system 'sys' UPDATE COLOR: CLR t=nan is not a finite number"));
}

// A function's start time or speed that is not finite (nan, an infinity, a float
// overflow) put its clock at no number or at an infinity: it wrote NaN or infinities
// into its handle, or stood on its last key for ever. It is logged and the absent
// value (timeshift 0, speed_k 1) is used.
TEST(CurveKeys, AFunctionsTimeshiftOrSpeedThatIsNotFiniteFallsBackToItsDefault) {
  const std::pair<const char*, const char*> cases[] = {
      {"timeshift", "-1e39"}, {"timeshift", "-inf"}, {"timeshift", "nan"},
      {"speed_k", "-inf"},    {"speed_k", "nan"},    {"speed_k", "1e39"},
  };
  for (const auto& [attribute, number] : cases) {
    const std::string context = std::string(attribute) + "=" + number;
    testing_support::LogCapture log;
    CAnimator animator;
    auto* value = new CFloatAnimModel("v");
    animator.Models().push_back(value);
    CAnimFunction* function = animator.AddAnimation("go")->AddFunction("1d", "f");
    Xml xml(std::string(R"(<FUNC type="1d" name="f" handle="v" linear="true" )") + attribute + "=\"" + number +
            R"("><POINT t="0" val="0"/><POINT t="1" val="10"/></FUNC>)");
    function->Load(xml.First());
    animator.SetAnimation("go");
    animator.Update(0.4f);
    EXPECT_FLOAT_EQ(value->GetValue(), 4.0f) << context;
    EXPECT_TRUE(function->IsRunning()) << context;
    EXPECT_TRUE(log.Contains(context + " is not a finite number")) << context;
  }
}
