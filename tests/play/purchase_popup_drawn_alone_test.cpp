// The price of an object on offer in Joe's room shows over the object: read back from the
// drawn frame, the screen's top-left corner (the stats button and what lies around it)
// looks the same with the pointer over the sofa and its purchase popup open as without;
// and the price stands on its bubble.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "anim/core/handle.h"
#include "anim/models/text_model.h"
#include "game/world/buy_entity.h"
#include "game/world/effects/confirm.h"
#include "game/world/effects/pricer.h"
#include "platform/render/gpu_device.h"
#include "tests/play/build_room_reads.h"
#include "tests/play/joes_days_by_bot.h"
#include "tests/support/game/screen_input.h"

namespace {

const TRect kTopLeft(0, 0, 160, 48);

std::vector<uint32_t> ReadBox(const TRect& box) {
  std::vector<uint32_t> pixels(static_cast<size_t>((box.right - box.left) * (box.bottom - box.top)));
  GpuReadPixels(box.left, box.top, box.right - box.left, box.bottom - box.top, pixels.data());
  for (uint32_t& pixel : pixels) pixel |= 0xFF000000u;
  return pixels;
}

int Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int differ = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)) > 24) {
        ++differ;
        break;
      }
  return differ;
}

class PurchasePopupDrawnAlone : public JoesDaysByBot {};

TEST_F(PurchasePopupDrawnAlone, NothingOfTheSofasPriceShowsAtTheScreensTopLeft) {
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  auto* sofa = CastByTag<CBuyEntity>(build->FindEntity("sofa"));
  ASSERT_NE(sofa, nullptr);
  screen_input::Send(TInputEvent::MouseMove, 300, 200);
  day_bot::Frames(20);
  const std::vector<uint32_t> away = ReadBox(kTopLeft);

  const TRect box = build_room::LayerBox(build, "sofa");
  const TPoint at((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  screen_input::Send(TInputEvent::MouseMove, at.x - 2, at.y - 2);
  day_bot::Frames(20);
  EXPECT_EQ(Differences(away, ReadBox(kTopLeft)), 0)
      << "pixels of the top-left corner change with the pointer over the sofa";
  day_bot::Click(at);
  RunFramesUntil([sofa] { return sofa->GetConfirm() != nullptr; });
  ASSERT_NE(sofa->GetConfirm(), nullptr) << "the sofa's purchase popup opens";
  day_bot::Frames(20);
  const TRect popup = sofa->GetConfirm()->GetAbsRect();
  ASSERT_TRUE(popup.left >= kTopLeft.right || popup.top >= kTopLeft.bottom) << "the popup lies away from the corner";
  EXPECT_EQ(Differences(away, ReadBox(kTopLeft)), 0) << "pixels of the top-left corner change with the popup open";
}

TEST_F(PurchasePopupDrawnAlone, TheSofasPriceStandsOnItsBubble) {
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);
  auto* sofa = CastByTag<CBuyEntity>(build->FindEntity("sofa"));
  ASSERT_NE(sofa, nullptr);
  // The pointer over the sofa shows it, and its price with it.
  const TRect box = build_room::LayerBox(build, "sofa");
  screen_input::Send(TInputEvent::MouseMove, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
  day_bot::Frames(20);
  CPricer* pricer = nullptr;
  for (CBaseEffect* effect : build->Effects().Live())
    if (auto* found = CastByTag<CPricer>(effect); found && !found->IsFinished()) pricer = found;
  ASSERT_NE(pricer, nullptr) << "no price shows in Joe's room";
  ASSERT_GT(pricer->GetAnimator()->GetHandleFloat("trans.h"), 0.5f) << "the price is not shown";
  const CVectorHandle* pos = AsVectorHandle(pricer->GetAnimator()->GetHandle("pos.h"));
  ASSERT_NE(pos, nullptr);
  // The bubble alone: its words taken away, then the whole label.
  auto* words = CastByTag<CText>(pricer->GetAnimator()->GetModel("text"));
  ASSERT_NE(words, nullptr);
  words->SetText("");
  day_bot::Frames(2);
  const int32_t x = static_cast<int32_t>(pos->GetValue().x), y = static_cast<int32_t>(pos->GetValue().y);
  const TRect bubble(x - 16, y - 16, x + 16, y + 16);
  const std::vector<uint32_t> withBubble = ReadBox(bubble);
  pricer->SetFinished();
  day_bot::Frames(2);
  // The bubble covers the middle of its box: most of it changes when the label goes.
  EXPECT_GT(Differences(withBubble, ReadBox(bubble)), static_cast<int>(withBubble.size() * 3 / 4))
      << "the price's bubble is not drawn";
}

}  // namespace
