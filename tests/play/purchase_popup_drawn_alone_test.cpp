// The price of an object on offer in Joe's room shows over the object: read back from the
// drawn frame, the screen's top-left corner (the stats button and what lies around it)
// looks the same with the pointer over the sofa and its purchase popup open as without.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/world/buy_entity.h"
#include "game/world/effects/confirm.h"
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

}  // namespace
