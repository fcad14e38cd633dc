/*
 * Binds the Lua names that quest scripts call to the methods of one quest object. That object is
 * reached through three pointers: the quest itself, its scene-host base, and its build form, which
 * is null when the quest is not a build. Each name goes through either the plain or the queuing
 * registration, and the calls share nothing but the pool and these pointers.
 */
#include "game/quest/quest_functions.h"

#include "game/quest/build.h"
#include "game/quest/quest.h"
#include "ui/script/script_binding.h"

void RegisterQuestFunctions(TScriptPool& pool, CQuest* quest) {
  // The scene host's own methods are bound through the host.
  CQuestHost* host = quest;
  // Null when the quest is not a CBuild. The null is still passed to the registrations below, so
  // names such as ShowTools exist in a plain quest too, and a script used in both modes does not
  // stop on a call to an undefined global.
  CBuild* build = CastByTag<CBuild>(quest);
  RegisterQueuingScriptFunction(pool, "ShowLocationCompleteWindow", quest, &CQuest::ShowLocationCompleteWindow);
  RegisterScriptFunction(pool, "PlayEnvironment", quest, &CQuest::PlayEnvironment);
  RegisterQueuingScriptFunction(pool, "ShowQuestCompleteWindow", quest, &CQuest::ShowQuestCompleteWindow);
  // An empty kind makes a CEntity and "rotable" a CRotableEntity; with another kind, or a view or
  // layer that is not found, the call is logged and nothing is made.
  RegisterQueuingScriptFunction(pool, "CreateObj", quest, &CQuest::CreateObj);
  RegisterScriptFunction(pool, "DeleteObj", host, &CQuestHost::DeleteObj);
  RegisterScriptFunction(pool, "AnimDeleteObj", host, &CQuestHost::AnimDeleteObj);
  RegisterScriptFunction(pool, "PickObj", host, &CQuestHost::PickObj);
  RegisterScriptFunction(pool, "CatchObj", host, &CQuestHost::CatchObj);
  RegisterScriptFunction(pool, "PutObj", host, &CQuestHost::PutObj);
  RegisterScriptFunction(pool, "SetValue", host, &CQuestHost::SetValue);
  RegisterScriptFunction(pool, "GetValue", host, &CQuestHost::GetValue);
  RegisterScriptFunction(pool, "SetViewValue", quest, &CQuest::SetViewValue);
  RegisterScriptFunction(pool, "GetViewValue", quest, &CQuest::GetViewValue);
  RegisterScriptFunction(pool, "SetModel", host, &CQuestHost::SetModel);
  RegisterScriptFunction(pool, "PlaceTo", host, &CQuestHost::PlaceTo);
  RegisterScriptFunction(pool, "PutToCont", host, &CQuestHost::PutToCont);
  RegisterScriptFunction(pool, "SetAnimator", quest, &CQuest::SetAnimator);
  RegisterScriptFunction(pool, "SetAnimation", quest, &CQuest::SetAnimation);
  RegisterScriptFunction(pool, "MoveToView", quest, &CQuest::MoveToView);
  // An entity whose "del" value is true counts as absent, even though it can still be found by id.
  RegisterScriptFunction(pool, "Exist", quest, &CQuest::Exist);
  RegisterScriptFunction(pool, "SetPick", quest, &CQuest::SetPick);
  RegisterScriptFunction(pool, "SetClickMode", quest, &CQuest::SetClickMode);
  RegisterScriptFunction(pool, "RunGlobal", quest, &CQuest::RunGlobal);
  RegisterScriptFunction(pool, "Show", quest, &CQuest::Show);
  // Acts on the entity whose id has "_shad" added: "tree" shows or hides "tree_shad".
  RegisterScriptFunction(pool, "ShowShadow", quest, &CQuest::ShowShadow);
  // The new level is counted from the reference entity, not from the entity's own level: reference
  // 10 and delta 5 give 15 whatever it was before, so repeating the call with an unmoved reference
  // changes nothing.
  RegisterScriptFunction(pool, "ShiftLevel", quest, &CQuest::ShiftLevel);
  RegisterScriptFunction(pool, "OpenView", host, &CQuestHost::OpenView);
  RegisterScriptFunction(pool, "CloseView", host, &CQuestHost::CloseView);
  RegisterScriptFunction(pool, "DispatchMessage", host, &CQuestHost::DispatchMessage);
  RegisterScriptFunction(pool, "MoveToRecycle", host, &CQuestHost::MoveToRecycle);
  // An empty id means the stage after the current one: at 3 it loads "4". The task number moves on
  // even when the panel has no TASK with that id.
  RegisterScriptFunction(pool, "NextTask", quest, &CQuest::NextTask);
  RegisterScriptFunction(pool, "Cash", quest, &CQuest::Cash);
  RegisterQueuingScriptFunction(pool, "DelayAction", quest, &CQuest::DelayAction);
  RegisterQueuingScriptFunction(pool, "ApplyEffect", host, &CQuestHost::ApplyEffect);
  RegisterQueuingScriptFunction(pool, "ShowEffect", quest, &CQuest::ShowEffect);
  RegisterScriptFunction(pool, "HideEffect", quest, &CQuest::HideEffect);
  RegisterQueuingScriptFunction(pool, "ShowHint", quest, &CQuest::ShowHint);
  RegisterScriptFunction(pool, "GlueOn", host, &CQuestHost::GlueOn);
  RegisterScriptFunction(pool, "SetCenter", host, &CQuestHost::SetCenter);
  RegisterScriptFunction(pool, "AllowExit", host, &CQuestHost::AllowExit);
  RegisterScriptFunction(pool, "CloseQuest", quest, &CQuest::CloseQuest);
  RegisterQueuingScriptFunction(pool, "AddTask", quest, &CQuest::AddTask);
  RegisterQueuingScriptFunction(pool, "AddCashTask", quest, &CQuest::AddCashTask);
  RegisterScriptFunction(pool, "DeleteTask", quest, &CQuest::DeleteTask);
  RegisterScriptFunction(pool, "RunFunction", quest, &CQuest::RunFunction);
  RegisterQueuingScriptFunction(pool, "RunEffect", host, &CQuestHost::RunEffect);
  RegisterQueuingScriptFunction(pool, "ModalTextMessage", quest, &CQuest::ModalTextMessage);
  RegisterQueuingScriptFunction(pool, "QuestTalk", quest, &CQuest::QuestTalk);
  // During a save the map name is only stored, a later one replacing an earlier, and EndSave makes
  // the call again.
  RegisterQueuingScriptFunction(pool, "LoadMap", quest, &CQuest::LoadMap);
  RegisterQueuingScriptFunction(pool, "MapMessage", quest, &CQuest::MapMessage);
  RegisterScriptFunction(pool, "PushFromHand", host, &CQuestHost::PushFromHand);
  RegisterScriptFunction(pool, "PlayMusic", quest, &CQuest::PlayMusic);
  RegisterQueuingScriptFunction(pool, "PlaySound", host, &CQuestHost::PlaySound);
  RegisterScriptFunction(pool, "MusicPlayer_PlayPreset", quest, &CQuest::MusicPlayer_PlayPreset);
  RegisterScriptFunction(pool, "ShowTools", build, &CBuild::ShowTools);
  RegisterScriptFunction(pool, "AllowTask", build, &CBuild::AllowTask);
  // The target of CheckTask depends on the mode. Registering it with a null build, like the names
  // around it, would leave plain quests with a call that does nothing in place of the host's
  // check.
  if (build) {
    RegisterScriptFunction(pool, "CheckTask", build, &CBuild::CheckTaskDone);
  } else {
    RegisterScriptFunction(pool, "CheckTask", host, &CQuestHost::CheckTask);
  }
  RegisterScriptFunction(pool, "ActivateTaskGroup", build, &CBuild::ActivateTaskGroup);
  RegisterScriptFunction(pool, "IsCompleted", build, &CBuild::IsCompleted);
  RegisterScriptFunction(pool, "ActivateTool", build, &CBuild::ActivateTool);
  RegisterQueuingScriptFunction(pool, "AddBonus", build, &CBuild::AddBonus);
  RegisterQueuingScriptFunction(pool, "StarFly", build, &CBuild::StarFly);
  RegisterScriptFunction(pool, "Switch", build, &CBuild::SwitchMode);
  RegisterScriptFunction(pool, "SetActor", quest, &CQuest::SetActor);
  RegisterQueuingScriptFunction(pool, "ShowFilm", quest, &CQuest::ShowFilm);
  RegisterScriptFunction(pool, "ActivateLevel", build, &CBuild::ActivateLevel);
  RegisterScriptFunction(pool, "ToolsIsOpen", build, &CBuild::ToolsIsOpen);
  RegisterScriptFunction(pool, "UnlockTools", build, &CBuild::UnlockTools);
  RegisterScriptFunction(pool, "ClearCleanHints", build, &CBuild::ClearCleanHints);
  RegisterQueuingScriptFunction(pool, "PushCleanHint", build, &CBuild::PushCleanHint);
}
