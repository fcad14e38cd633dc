/*
 * Drives the opacity of eight scene objects from one entity value: Update reads "pick" and steps
 * Flash or Brighten accordingly. Both work on the same lamp levels, so brightening starts from
 * wherever flashing left them.
 */
#include "game/world/effects/light_flash_effect.h"

#include <string>

#include "engine/strings/flag_text.h"
#include "game/world/effects/scene_objects.h"
#include "game/world/entity.h"
#include "game/world/script/quest_host.h"
#include "platform/runtime/random.h"

CLightFlashEffect::CLightFlashEffect(CQuestHost* quest) : quest_(quest), lamps_(kLampCount) {
  for (int i = 0; i < kLampCount; ++i) lamps_[i].object = FindSceneObject(quest, "light" + std::to_string(i + 1));
}

void CLightFlashEffect::Update(float dt) {
  if (finished_) return;
  CBaseEntity* place = quest_ ? quest_->FindEntity("zercalo_place") : nullptr;
  const std::string picked = place ? place->GetValue("pick") : std::string();
  if (!FlagFromText(picked, true)) Flash(dt);
  if (FlagFromText(picked, false)) Brighten(dt);
}

void CLightFlashEffect::Flash(float dt) {
  timer_ += dt;
  // interval_ starts at 0.01, so the first flash comes almost at once; after that the wait is one
  // second.
  if (timer_ > interval_) {
    interval_ = 1.0f;
    // Seven choices: the last lamp never flashes.
    const int k = static_cast<int>(static_cast<float>(Rand()) / 32768.0f * 7.0f);
    lamps_[k].flashing = true;
    timer_ = 0.0f;
  }
  for (TLamp& lamp : lamps_) {
    if (lamp.object.IsNull()) continue;
    SetEntityHandle(lamp.object.Get(), "entity.trans", lamp.level);
    // Levels move by a third per second: a flash climbs from 0.05 past 0.15 in about 0.3 s, then
    // drops its flag and sinks back at the same rate.
    if (!lamp.flashing && lamp.level > 0.05f) {
      lamp.level -= dt / 3.0f;
    } else if (!lamp.flashing && lamp.level < 0.05f) {
      lamp.level = 0.05f;
    } else if (lamp.flashing && lamp.level < 0.15f) {
      lamp.level += dt / 3.0f;
    } else if (lamp.flashing && lamp.level > 0.15f) {
      lamp.flashing = false;
    }
  }
}

void CLightFlashEffect::Brighten(float dt) {
  for (TLamp& lamp : lamps_) {
    if (lamp.object.IsNull()) {
      finished_ = true;
      return;
    }
    SetEntityHandle(lamp.object.Get(), "entity.trans", lamp.level);
    // From 0.05 this takes about 2.25 s. The first lamp found at 0.8 or more ends the effect for
    // the whole list.
    if (lamp.level < 0.8f) {
      lamp.level += dt / 3.0f;
    } else {
      finished_ = true;
      return;
    }
  }
}
