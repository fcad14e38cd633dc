// The quest file and the saved quest: LoadQuest builds the quest window from the
// player's save or from "quests/quest_<name>/<name>.xml"; SaveQuest writes it back.

#include <cstdio>
#include <vector>

#include "engine/app/engine_main.h"
#include "engine/settings/settings.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/quest/quest.h"
#include "game/quest/quest_services.h"
#include "game/world/construct_view.h"
#include "game/world/view.h"
#include "game/world/world_keywords.h"
#include "platform/runtime/log.h"

namespace {

// What takes the place of the save of a location the player has left.
constexpr char kLeftMarker[] = "deleted";

// The save replaces the quest file when it holds a sound tree. The marker of a left
// location starts it from its file without a word; damage does too, logged.
bool LoadSavedQuest(const std::string& name, TXmlNode& document) {
  TSettings* settings = GetSettingsStore();
  std::vector<uint8_t> bytes;
  if (!settings || !settings->GetUserBinary(name + "_save", bytes)) return false;
  if (std::string(bytes.begin(), bytes.end()) == kLeftMarker) return false;
  if (TXmlNode::SetFileContent(document, bytes.size(), bytes.data()) && document.HasChildren()) return true;
  LogError("Quest '%s': the saved quest is no quest tree; the location starts from its file", name.c_str());
  return false;
}

// Attributes first, then the children, at any depth.
void CopyElementInto(TXmlNode& from, TXmlNode& to) {
  std::string attribute, value;
  from.ResetAttributes();
  while (from.NextAttribute(attribute, value)) to.SetAttribute(attribute, value);
  for (TXmlNode& child : ChildElements(from)) CopyElementInto(child, *to.AddChild(child.name));
  from.ResetChildren();
}

bool IsLoadedViewKind(const TXmlNode& element) {
  return element.IsName("VIEW") || element.IsName("CONSTRUCT") || element.IsName("AQUA") || element.IsName("DARK");
}

}  // namespace

void CQuest::LoadQuest(const std::string& name) {
  SetName(name);
  TXmlNode document;
  const bool fromSave = LoadSavedQuest(name, document);
  if (!fromSave) TXmlNode::LoadXml(GetFolder() + name + ".xml", document);
  // What the quest holds from now on is counted against the player's file as it grows.
  SettleSavedBytes(fromSave, document);
  currentView_ = nullptr;
  taskNumber_ = 0;
  if (TXmlNode* root = FirstChild(document)) LoadQuestTree(*root);
  if (taskNumber_ == -1) {
    taskNumber_ = 0;
    NextTask("");
  }
  if (panel_ && panel_->GetParent() != this) AddChild(panel_);
  if (tasks_) tasks_->SetReplacementEnabled(false);
  GetViewBack();
  CreateCharacter();
}

void CQuest::LoadQuestTree(TXmlNode& quest) {
  for (TXmlNode& child : ChildElements(quest))
    if (IsLoadedViewKind(child)) LoadLayers(child, "");

  for (TXmlNode& child : ChildElements(quest)) {
    if (child.IsName("SCRIPT")) {
      LoadScript(child.GetContent());
    } else if (child.IsName("EVENT_MANAGER")) {
      events_->Load(child);
    }
    LoadViews(child);
  }

  const std::string task = quest.GetAttribute("task");
  if (!task.empty()) taskNumber_ = StringToInt(task);
  for (TXmlNode& child : ChildElements(quest)) LoadPanelElement(child);
  viewUnderConstruction_ = nullptr;
}

void CQuest::LoadViews(TXmlNode& element) {
  TSettings* settings = GetSettingsStore();
  const std::string storedView = settings ? settings->GetUserString(GetName() + "_curView", "") : std::string();
  if (!IsLoadedViewKind(element) || !IsViewKeyword(element.name)) return;
  const std::string name = element.GetAttribute("name");
  if (!atlases_.count(name)) return;
  CView* view = CreateViewByKeyword(element.name, element, this);
  if (!view) return;
  views_.push_back(view);
  const bool shownKind = element.IsName("VIEW") || element.IsName("DARK");
  if (shownKind && !currentView_ && view->GetViewType() == "base" && (storedView.empty() || storedView == name))
    ShowView(view);
}

void CQuest::LoadPanelElement(TXmlNode& element) {
  if (element.IsName("PANEL")) {
    panelElement_ = std::make_unique<TXmlNode>();
    panelElement_->CopyFrom(element);
    if (taskNumber_ == 0 && FlagFromText(element.GetAttribute("auto_start"), true)) taskNumber_ = -1;
  } else if (element.IsName("CURRENT_PANEL")) {
    if (tasks_) tasks_->LoadContent(element);
  }
}

std::string CQuest::NextTask(std::string id) {
  if (testFlag_) return std::string();
  if (id.empty()) id = std::to_string(taskNumber_ + 1);
  if (panelElement_) {
    for (TXmlNode& stage : ChildElements(*panelElement_))
      if (stage.IsName("TASK") && stage.GetAttribute("id") == id && tasks_) tasks_->LoadTasks(stage);
    panelElement_->ResetChildren();
  }
  taskNumber_ = StringToInt(id);
  return std::string();
}

void CQuest::SaveQuest(TXmlNode& quest) {
  events_->Save(*quest.AddChild("EVENT_MANAGER"));
  for (CView* view : views_) view->SaveView(*quest.AddChild(view->GetType()));
  if (panelElement_) CopyElementInto(*panelElement_, *quest.AddChild("PANEL"));
  if (tasks_) tasks_->SaveTasks(quest);
  quest.SetAttribute("task", taskNumber_);
  if (!scriptText_.empty()) quest.AddChild("SCRIPT")->SetContent(scriptText_);
}

// One save at a time: a hook run by the save (an effect finished, a task done) may ask
// for another, which would write a half-built save over the one being made.
bool CQuest::BeginSave() {
  if (saving_) {
    LogError("Quest '%s': a save was asked for while saving; refused", GetName().c_str());
    return false;
  }
  saving_ = true;
  return true;
}

void CQuest::EndSave() {
  saving_ = false;
  // What the finished effects asked for while the save ran comes now: done at once, a
  // leave or a map load would have deleted the quest under the save.
  if (!mapAfterSave_.empty()) {
    std::string map;
    map.swap(mapAfterSave_);
    leaveAfterSave_ = false;
    LoadMap(map);
  } else if (leaveAfterSave_) {
    leaveAfterSave_ = false;
    LeaveLocation();
  }
}

void CQuest::SaveQuest() {
  if (!BeginSave()) return;
  for (CView* view : views_)
    if (auto* closeUp = CastByTag<CConstruct>(view)) closeUp->SendHomeWhatItDidNotMake();
  PushFromHand("true", "true");
  FinishEffects();
  TXmlNode quest("QUEST");
  SaveQuest(quest);
  const std::vector<uint8_t> bytes = quest.CopyOut();
  if (TSettings* settings = GetSettingsStore()) {
    settings->SetUserString(GetName() + "_curView", currentView_ ? currentView_->GetName() : std::string());
    settings->SetUserBinary(SaveKey(), static_cast<uint32_t>(bytes.size()), bytes.data());
  }
  EndSave();
}

void CQuest::MarkLeft() {
  if (TSettings* settings = GetSettingsStore())
    settings->SetUserBinary(SaveKey(), static_cast<uint32_t>(sizeof(kLeftMarker) - 1), kLeftMarker);
}
