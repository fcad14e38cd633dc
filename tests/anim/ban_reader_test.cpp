// The binary animation form: decoding examples, skipped bytes, duplicates, damage.

#include <gtest/gtest.h>

#include <sstream>

#include "anim/core/animation.h"
#include "engine/binary/binary.h"
#include "tests/anim/sprite_fixtures.h"
#include "tests/support/test_support.h"

namespace {

// Turns blank-separated hex pairs into bytes, stopping at the first token that is not hex. Extra
// blanks are harmless, so the payload strings group their fields with wider gaps. A token above FF
// would keep just its low byte, and an empty text gives an empty vector.
std::vector<uint8_t> Hex(const std::string& text) {
  std::istringstream in(text);
  std::vector<uint8_t> bytes;
  unsigned value = 0;
  while (in >> std::hex >> value) bytes.push_back(static_cast<uint8_t>(value));
  return bytes;
}

// Parses the parts one by one instead of gluing the texts together first. Glued without a blank,
// "00" and "02" would read as the single token 0002 and yield one byte instead of two.
std::vector<uint8_t> Join(std::initializer_list<std::string> parts) {
  std::vector<uint8_t> all;
  for (const std::string& part : parts) {
    auto bytes = Hex(part);
    all.insert(all.end(), bytes.begin(), bytes.end());
  }
  return all;
}

// Feeds bare records to LoadBinary, without the four-byte size that stands in front of them in a
// file. Attach gets a raw pointer, so the payload has to stay alive through the load; a temporary
// from Hex or Join does, because it lives until the caller's full expression ends.
bool LoadPayload(CAnimator& animator, const std::vector<uint8_t>& payload) {
  SBinary data;
  data.Attach(payload.data(), static_cast<int32_t>(payload.size()));
  return animator.LoadBinary(data);
}

const char* kGo = "02 03 00 67 6F 00 01 01 00";
// Animation "" holding one event at 0.5 that starts "end".
const char* kEventAnim = "02 01 00 00 01 01  01 00 00 00 3F 01 02 04 00 65 6E 64 00 01 01 00  00";
// A "1d" function without a name driving "x" with the keys (0, 1) and (1, 10).
const char* kFunction = "02 01 00 00 01 02 00 78 00 01 01 01 00 00 00 00 00 00 80 3F 01 01 00 00 80 3F 00 00 20 41 01 00";

}  // namespace

TEST(BanReader, DecodesTheFileFormatExamples) {
  sprite_test::SpriteAssets assets;
  // The size field comes first, low byte first, and counts what follows it: kGo is 9 bytes long.
  std::vector<uint8_t> file = Hex("09 00 00 00");
  auto go = Hex(kGo);
  file.insert(file.end(), go.begin(), go.end());
  assets.Write("assets/effects/go.ban", std::string(file.begin(), file.end()));
  CAnimator fromFile;
  // Load takes the path below assets/, while the file was written with that folder in its name.
  fromFile.Load("effects/go.ban", false);
  CAnimator::CAnim* anim = fromFile.GetAnimation("go");
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->GetActiveFunctionName(), "");
  EXPECT_FALSE(anim->GetNoSetCurr());
  EXPECT_TRUE(anim->Functions().empty());
  EXPECT_TRUE(anim->Events().empty());

  CAnimator events;
  ASSERT_TRUE(LoadPayload(events, Hex(kEventAnim)));
  const auto& list = events.GetAnimation("")->Events();
  ASSERT_EQ(list.size(), 1u);
  // Exact comparison is fine for the floats in this test: 0.5, 1 and 10 have exact binary forms.
  EXPECT_EQ(list[0]->t, 0.5f);
  EXPECT_EQ(list[0]->id, "");
  EXPECT_FALSE(list[0]->cycle);
  ASSERT_EQ(list[0]->items.size(), 1u);
  auto* start = CastByTag<CAnimEvent::CSetAnimation>(list[0]->items[0].get());
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->animation, "end");
  EXPECT_EQ(start->name, "");
  EXPECT_FALSE(start->no_set);

  CAnimator functions;
  ASSERT_TRUE(LoadPayload(functions, Join({"02 01 00 00 01 01", kFunction, "00"})));
  const auto& fs = functions.GetAnimation("")->Functions();
  ASSERT_EQ(fs.size(), 1u);
  auto* f = CastByTag<CAnimFunction1D>(fs[0].get());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetName(), "");
  EXPECT_EQ(f->GetTargetPath(), "x");
  EXPECT_FALSE(f->linear);
  EXPECT_FALSE(f->cycle);
  EXPECT_EQ(f->SpeedK().GetValue(), 1.0f);
  const auto& keys = f->spline.Keys();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].t, 0.0f);
  EXPECT_EQ(keys[0].val, 1.0f);
  EXPECT_EQ(keys[0].k, 0.5f);
  EXPECT_EQ(keys[1].t, 1.0f);
  EXPECT_EQ(keys[1].val, 10.0f);
  EXPECT_EQ(keys[1].k, 0.5f);
}

TEST(BanReader, StrayTagBytesAndDuplicateAnimationsAreSkipped) {
  CAnimator animator;
  // "go" with a function; a stray 07; "go" again, differently marked and with an event
  // (dropped); then "later", which must still be read.
  const auto payload = Join({"02 03 00 67 6F 00 01 01", kFunction, "00",
                             "07",
                             "02 03 00 67 6F 00  00 02 00 78 00  00 01  01 00 00 80 3F 01 00  00",
                             "09 02 06 00 6C 61 74 65 72 00 01 00 01 00"});
  // Neither the stray byte nor the repeated name is an error, so the load as a whole must still
  // succeed.
  ASSERT_TRUE(LoadPayload(animator, payload));
  CAnimator::CAnim* go = animator.GetAnimation("go");
  ASSERT_NE(go, nullptr);
  // One function and no event show that the first "go" won and nothing was merged in, since the
  // second one carries an event and no function.
  EXPECT_EQ(go->Functions().size(), 1u);
  EXPECT_TRUE(go->Events().empty());
  EXPECT_EQ(go->GetActiveFunctionName(), "");
  EXPECT_FALSE(go->GetNoSetCurr());
  CAnimator::CAnim* later = animator.GetAnimation("later");
  ASSERT_NE(later, nullptr);
  EXPECT_TRUE(later->GetNoSetCurr());
}

TEST(BanReader, DamagedPayloadsAreRefusedWhole) {
  // A sprite model, then an animation with an event and a function.
  const auto payload = Join({"01 01 04 00 62 6F 62 00  01 00 00 00 20 41 01 01 01 01 00 01 01",
                             "02 03 00 67 6F 00 01 01", "01 00 00 00 3F 01 01 02 00 78 00 01 01 00 00 80 3F 00",
                             kFunction, "00"});
  {
    // The uncut payload has to load first; otherwise the refusals below could come from a mistake
    // in the test's own bytes.
    CAnimator whole;
    ASSERT_TRUE(LoadPayload(whole, payload));
    EXPECT_NE(whole.GetModel("bob"), nullptr);
    EXPECT_EQ(whole.GetHandleVector("bob.pos"), TVec2(10, 0));
  }
  // Every cut inside a record is refused with nothing kept; only the cut between the
  // two records leaves a readable file.
  const size_t boundary = Hex("01 01 04 00 62 6F 62 00  01 00 00 00 20 41 01 01 01 01 00 01 01").size();
  // The first record is 21 bytes long, so of these lengths just 21 may load. The full length is
  // left out because it was checked above.
  for (size_t length = 1; length < payload.size(); ++length) {
    // A new capture for this cut, made before the load, so that errors() cannot be satisfied by a
    // message from an earlier turn.
    testing_support::LogCapture log;
    CAnimator animator;
    std::vector<uint8_t> cut(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(length));
    const bool ok = LoadPayload(animator, cut);
    EXPECT_EQ(ok, length == boundary) << "cut at " << length;
    if (!ok) {
      // For cuts beyond the boundary the model record was complete, yet it must be gone too: a
      // refused load leaves no part of itself behind.
      EXPECT_TRUE(animator.Models().empty()) << "cut at " << length;
      EXPECT_EQ(animator.GetAnimation("go"), nullptr) << "cut at " << length;
      EXPECT_FALSE(log.errors().empty());
    }
  }
  // A string whose count runs past the end, a model type without a layout, a
  // function kind without one: refused, and what came before is dropped too.
  for (const char* bad : {"02 FF 7F 67 6F 00", "02 03 00 67 6F 00 01 01 00  01 09 02 00 6D 00 00",
                          "02 03 00 67 6F 00 01 01 02 01 00 00 05 02 00 78 00 01 01 00 00"}) {
    testing_support::LogCapture log;
    CAnimator animator;
    EXPECT_FALSE(LoadPayload(animator, Hex(bad))) << bad;
    EXPECT_EQ(animator.GetAnimation("go"), nullptr) << bad;
    EXPECT_FALSE(log.errors().empty()) << bad;
  }
}

TEST(BanReader, FileWhoseSizeFieldLiesAddsNothing) {
  sprite_test::SpriteAssets assets;
  // Claims 32 bytes although the 9 of kGo follow. The records themselves are the ones that load in
  // the first test, so the size field alone causes the refusal.
  std::vector<uint8_t> file = Hex("20 00 00 00");
  auto go = Hex(kGo);
  file.insert(file.end(), go.begin(), go.end());
  assets.Write("assets/long.ban", std::string(file.begin(), file.end()));
  testing_support::LogCapture log;
  CAnimator animator;
  // The result is judged by the absent animation and the logged error, as this call reports
  // nothing that the test reads.
  animator.Load("long.ban", false);
  EXPECT_EQ(animator.GetAnimation("go"), nullptr);
  EXPECT_FALSE(log.errors().empty());
}
