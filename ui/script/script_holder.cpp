/*
 * Calls a host's script hooks through the pool's argument queue.
 */
#include "ui/script/script_holder.h"

std::string IScript::CallHook(const std::string& hook, std::initializer_list<std::string> arguments,
                              const std::string& whenMissing) {
  // Returns before queueing, since leftover arguments would join the pool's next call.
  if (!pool_ || !HasHook(hook)) return whenMissing;
  for (const std::string& argument : arguments)
    if (!argument.empty()) pool_->PushArg(argument);
  // A hook that fails answers "", not whenMissing.
  return pool_->CallFunction(hook, true);
}
