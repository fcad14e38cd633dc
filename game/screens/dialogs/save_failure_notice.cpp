#include "game/screens/dialogs/save_failure_notice.h"

#include "game/screens/dialogs/modal_text_message.h"
#include "platform/runtime/log.h"

const char* SaveFailureTextId(ESaveFailure failure) {
  switch (failure) {
    case ESaveFailure::DiskFull: return "save_failed_disk_full";
    case ESaveFailure::NotPermitted: return "save_failed_not_permitted";
    case ESaveFailure::NotAFile: return "save_failed_not_a_file";
    case ESaveFailure::ReadDamaged: return "save_read_damaged";
    default: return "save_failed";
  }
}

TWindowFader* ShowSaveFailureNotice(TSettings& settings) {
  // Each failure is taken once: told again at every frame the notices piled up; never
  // told, the player believed the game was kept.
  const ESaveFailure failure = settings.TakeUnreportedSaveFailure();
  if (failure == ESaveFailure::None) return nullptr;
  LogWarning("the player is told of the save (%s)", SaveFailureTextId(failure));
  return ShowNotice(SaveFailureTextId(failure));
}
