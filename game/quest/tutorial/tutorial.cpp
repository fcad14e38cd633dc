/*
 * Loads, runs and saves one script-driven stage. An update runs the script's Init the first time,
 * advances the visuals, then the active areas, and marks the stage done once neither is left.
 * Clicks go to the active areas, whose hooks may accept them, and then to the visuals. Hooks can
 * call back into the stage and change its lists, so the passes that run them walk a snapshot of
 * pointers, and areas dropped by a script wait in retired_ until a later update. Saving writes
 * areas as elements and visuals as Lua calls in a new Init.
 */
#include "game/quest/tutorial/tutorial.h"

#include <algorithm>

#include "engine/math/float_math.h"
#include "engine/math/logical_screen.h"
#include "engine/settings/game_progress.h"
#include "engine/strings/flag_text.h"
#include "engine/util/content_range.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_reads.h"
#include "game/level/game.h"
#include "game/quest/build.h"
#include "game/quest/tutorial/saved_init.h"
#include "game/quest/tutorial/visual_tutor.h"
#include "game/world/task_state.h"
#include "ui/script/script_binding.h"
#include "ui/window_manager.h"

namespace {

// Does not own the stage. Activate sets it, and the destructor clears it only if it still points
// at the stage being deleted, so a newer current stage is kept.
ITutorial* g_currentStage = nullptr;

// All four edges count as inside, unlike ITutorialArea::Contains, which leaves out right and
// bottom: here 139 is still inside 0 to 139.
bool In(const TPoint& point, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return left <= point.x && point.x <= right && top <= point.y && point.y <= bottom;
}

bool TopIsBuild() { return CastByTag<CBuild>(GetTopWindow()) != nullptr; }
bool TopIsCookingDay() { return CastByTag<CGame>(GetTopWindow()) != nullptr; }

// Hands ownership of the first item with this id to the caller. Without a match it returns null
// and leaves the list as it was; later items with the same id stay.
template <class List, class Item>
std::unique_ptr<Item> TakeFirst(List& list, const std::string& id) {
  auto found = std::find_if(list.begin(), list.end(), [&](const auto& item) { return item->GetId() == id; });
  if (found == list.end()) return nullptr;
  std::unique_ptr<Item> taken = std::move(*found);
  list.erase(found);
  return taken;
}

}  // namespace

ITutorial* CurrentTutorialStage() { return g_currentStage; }

bool IsTutorialSwitchOn() {
  TGameProgress* progress = GetGameProgress();
  return progress && progress->IsTutorAllowed();
}

ITutorial::ITutorial(TWindow* owner) : owner_(owner) { SetRect(kScreenRect); }

ITutorial::~ITutorial() {
  if (g_currentStage == this) g_currentStage = nullptr;
  if (TWindow* parent = GetParent()) parent->RemoveChild(this);
  // Areas and visuals go before the script their functions are bound to.
  visuals_.clear();
  active_.clear();
  stash_.clear();
  retired_.clear();
}

void ITutorial::Activate() { g_currentStage = this; }

void ITutorial::LoadTutorial(TXmlNode& stage) {
  // The copy must come first: reading the areas and the end of this method empty the element, and
  // SaveTutorial writes this copy for a stage that is not current.
  loaded_ = std::make_unique<TXmlNode>();
  loaded_->CopyFrom(stage);
  static_ = FlagFromText(stage.GetAttribute("static"), false);
  for (TXmlNode& child : ChildElements(stage)) {
    if (child.IsName("AREA")) {
      active_.push_back(std::make_unique<TArea>(child, this));
    } else if (child.IsName("CASH")) {
      for (TXmlNode& area : ChildElements(child, "AREA")) stash_.push_back(std::make_unique<TArea>(area, this));
    } else if (child.IsName("SCRIPT")) {
      // The old holder points at scriptText_, so it goes before the text is replaced. With several
      // SCRIPT children the last one stays.
      script_.reset();
      scriptText_ = child.GetContent();
      script_ = std::make_unique<TMScript<ITutorial>>(this, &scriptText_);
    }
  }
  stage.ResetChildren();
}

// ---- per frame ----

void ITutorial::Update(float dt) {
  // Frees the areas retired since the last update before this frame runs any hook.
  retired_.clear();
  if (!IsTutorialSwitchOn()) {
    done_ = true;
    return;
  }
  // Init waits for the first update, when the areas are loaded. The visuals it makes already
  // advance in this same frame.
  if (!initialised_) {
    RunTutorGlobal("Init", "", "");
    initialised_ = true;
  }
  UpdateVisuals(dt);
  UpdateAreas();
  // An active area keeps the stage alive. Without one, the stage is done as soon as no visual is
  // left, even if areas are still stashed. If visuals remain and nothing is stashed, they are
  // asked once to finish, and later updates wait for them to go.
  if (!active_.empty()) return;
  if (visuals_.empty()) {
    done_ = true;
  } else if (!finishing_ && stash_.empty()) {
    finishing_ = true;
    std::vector<IVisualTutor*> visuals;
    for (const auto& visual : visuals_) visuals.push_back(visual.get());
    for (IVisualTutor* visual : visuals) visual->Finish();
  }
}

void ITutorial::UpdateVisuals(float dt) {
  // Scripts run from here (a delay's text) may add visuals: they wait for the next frame.
  std::vector<IVisualTutor*> pass;
  for (const auto& visual : visuals_) pass.push_back(visual.get());
  for (IVisualTutor* visual : pass) {
    if (visual->IsFinished()) {
      auto at = std::find_if(visuals_.begin(), visuals_.end(), [&](const auto& v) { return v.get() == visual; });
      // Apart from the destructor, visuals are erased only here, so the pointers in pass stay
      // valid while scripts run. The return leaves the visuals listed after this one without time
      // this frame: of A, finished B and C, only A advances.
      if (at != visuals_.end()) visuals_.erase(at);
      return;
    }
    visual->Update(dt);
  }
}

void ITutorial::UpdateAreas() {
  std::vector<TArea*> pass;
  for (const auto& area : active_) pass.push_back(area.get());
  for (TArea* area : pass) {
    if (!IsActive(area)) continue;
    if (area->IsDeleted()) {
      auto at = std::find_if(active_.begin(), active_.end(), [&](const auto& a) { return a.get() == area; });
      // Kept alive in retired_ rather than destroyed. An area that deletes itself in its hook in
      // frame 1 is unlisted in frame 2 at the earliest and freed in the frame after that.
      retired_.push_back(std::move(*at));
      active_.erase(at);
      return;
    }
    area->Update();
    // A hook has moved areas, so the snapshot no longer matches active_; the rest wait for the
    // next frame.
    if (areasChanged_) {
      areasChanged_ = false;
      return;
    }
  }
}

// Compares addresses only, so it can be asked about a pointer whose area has left the list since
// the snapshot was taken.
bool ITutorial::IsActive(const TArea* area) const {
  return std::any_of(active_.begin(), active_.end(), [&](const auto& a) { return a.get() == area; });
}

void ITutorial::Draw() {
  if (!IsTutorialSwitchOn() || !drawSelf_) return;
  for (const auto& visual : visuals_) visual->Draw();
}

// ---- clicks ----

bool ITutorial::IsCornerClick(const TPoint& point) const {
  // The window on top decides, not the stage's owner. The bottom right strip is wider on a cooking
  // day: the point 850, 730 is a corner click there but not in build mode.
  if ((In(point, 0, 0, 139, 49) || In(point, 890, 716, 1023, 767)) && TopIsBuild()) return true;
  return In(point, 824, 716, 1023, 767) && TopIsCookingDay();
}

// True keeps the click from the screen below, false lets it through. Areas are not skipped after
// the first acceptance, so overlapping ones can all be marked.
bool ITutorial::OnMouseDown(const TPoint& point) {
  if (IsCornerClick(point)) return false;
  std::vector<TArea*> pass;
  for (const auto& area : active_) pass.push_back(area.get());
  bool accepted = false;
  for (TArea* area : pass)
    if (IsActive(area) && area->TestClick(point)) accepted = true;
  std::vector<IVisualTutor*> visuals;
  for (const auto& visual : visuals_) visuals.push_back(visual.get());
  // Asked even when an area accepted the press. A visual that takes it holds it back from the
  // screen, but the area keeps its mark and still gets its OnClick.
  for (IVisualTutor* visual : visuals)
    if (visual->OnMouseDown(point)) return true;
  return !accepted;
}

// Unlike a press, a release stops at the first area that accepts it, so of two overlapping areas
// just one is marked. Visuals are not asked.
bool ITutorial::OnMouseUp(const TPoint& point) {
  if (IsCornerClick(point)) return false;
  std::vector<TArea*> pass;
  for (const auto& area : active_) pass.push_back(area.get());
  for (TArea* area : pass)
    if (IsActive(area) && area->TestClickUp(point)) return false;
  return true;
}

bool ITutorial::IsClickAllowed(const TPoint& point) const {
  if (In(point, 0, 0, 139, 49) || In(point, 990, 716, 1023, 767)) return true;
  if (In(point, 824, 716, 1023, 767) && TopIsCookingDay()) return true;
  return std::any_of(active_.begin(), active_.end(), [&](const auto& area) { return area->Contains(point); });
}

// ---- script ----

std::string ITutorial::RunTutorGlobal(std::string name, std::string first, std::string second) {
  if (!script_ || !script_->HasHook(name)) return "1";
  TScriptPool* pool = script_->Pool();
  // The second argument goes in only after a first one: with an empty first and "x" as second, the
  // hook is called with no arguments.
  if (!first.empty()) {
    pool->PushArg(first);
    if (!second.empty()) pool->PushArg(second);
  }
  return IsTrueAnswer(pool->CallFunction(name, true)) ? "1" : "0";
}

// Looks at active areas only, so scripts cannot read or set the values of a stashed one. With
// duplicate ids the first listed wins.
ITutorial::TArea* ITutorial::FindArea(const std::string& id) const {
  for (const auto& area : active_)
    if (area->GetId() == id) return area.get();
  return nullptr;
}

IVisualTutor* ITutorial::FindVisual(const std::string& id) const {
  for (const auto& visual : visuals_)
    if (visual->GetId() == id) return visual.get();
  return nullptr;
}

void ITutorial::AddVisual(IVisualTutor* visual) { visuals_.emplace_back(visual); }

// Called for the stage's own script, for each area with a script and for each run of a delay. The
// functions are bound to this stage, so those Lua states must not outlive it.
void ITutorial::RegisterScriptFunctions(TScriptPool& pool) {
  RegisterScriptFunction(pool, "SetAreaValue", this, &ITutorial::SetAreaValue);
  RegisterScriptFunction(pool, "GetAreaValue", this, &ITutorial::GetAreaValue);
  RegisterScriptFunction(pool, "DeleteArea", this, &ITutorial::DeleteArea);
  RegisterScriptFunction(pool, "DeleteVisual", this, &ITutorial::DeleteVisual);
  // The Create functions count against the bounds of queued work: a script making
  // visuals in a loop made them without end.
  RegisterQueuingScriptFunction(pool, "CreateArrow", this, &ITutorial::CreateArrow);
  RegisterQueuingScriptFunction(pool, "CreateText", this, &ITutorial::CreateText);
  RegisterQueuingScriptFunction(pool, "CreateAnim", this, &ITutorial::CreateAnim);
  RegisterScriptFunction(pool, "RunTutorGlobal", this, &ITutorial::RunTutorGlobal);
  RegisterScriptFunction(pool, "Check", this, &ITutorial::Check);
  RegisterQueuingScriptFunction(pool, "CreateDelay", this, &ITutorial::CreateDelay);
  RegisterScriptFunction(pool, "ShowAnim", this, &ITutorial::ShowAnim);
  RegisterScriptFunction(pool, "PopArea", this, &ITutorial::PopArea);
  RegisterScriptFunction(pool, "PushArea", this, &ITutorial::PushArea);
}

void ITutorial::SetAreaValue(std::string id, std::string name, std::string value) {
  if (TArea* area = FindArea(id)) area->SetValue(name, value);
}

// An unknown area and an unset value both give empty text; a script cannot tell them apart.
std::string ITutorial::GetAreaValue(std::string id, std::string name) {
  TArea* area = FindArea(id);
  return area ? area->GetValue(name) : std::string();
}

// Only marked: the area may be running its own hook, and deleting it here freed it under
// that hook. The next update unlists it; it is freed later.
void ITutorial::DeleteArea(std::string id) {
  if (TArea* area = FindArea(id)) area->MarkDeleted();
  // A stashed area leaves its list at once, as no pass walks the stash. An active and a stashed
  // area sharing the id are both deleted.
  if (auto stashed = TakeFirst<decltype(stash_), TArea>(stash_, id)) retired_.push_back(std::move(stashed));
}

// Only starts the ending: the visual stays listed, and can still be found by its id, until
// UpdateVisuals sees it finished.
void ITutorial::DeleteVisual(std::string id) {
  if (IVisualTutor* visual = FindVisual(id)) visual->Finish();
}

void ITutorial::CreateArrow(std::string id, std::string angle, std::string x, std::string y) {
  auto* arrow = new TArrow(id);
  AddVisual(arrow);
  // The angle is negated here and again when SetPlacement stores it for saving, so a script's "90"
  // turns the arrow by -90 and is saved as 90.000000.
  arrow->SetPlacement(static_cast<float>(WholeNumber(x)), static_cast<float>(WholeNumber(y)), -StringToFloat(angle));
}

void ITutorial::CreateText(std::string id, std::string textId, std::string x, std::string y) {
  // Both coordinates are needed: with x empty and y "300" the text goes to 262, 262.
  const bool placed = !x.empty() && !y.empty();
  const float left = placed ? static_cast<float>(WholeNumber(x)) : 262.0f;
  const float top = placed ? static_cast<float>(WholeNumber(y)) : 262.0f;
  AddVisual(new TVMessage(id, textId, left, top));
}

void ITutorial::CreateAnim(std::string id, std::string file) { AddVisual(new TAnim(id, file)); }

// The hook's answer is dropped, so IsDone ends the stage only through what it does itself, such as
// deleting areas.
void ITutorial::Check() { RunTutorGlobal("IsDone", "", ""); }

void ITutorial::CreateDelay(std::string id, std::string seconds, std::string text) {
  // A delay that never comes (NaN, infinite) would keep the stage, and the clicks it
  // holds back, for ever.
  constexpr float kMaxDelaySeconds = 3600.0f;
  const float delay = ClampContentFloat(StringToFloat(seconds), 0.0f, kMaxDelaySeconds, "tutorial script",
                                        "CreateDelay '" + id + "'", "seconds");
  AddVisual(new TDelay(id, delay, text));
}

// Reaches every visual with this id, while DeleteVisual takes only the first.
void ITutorial::ShowAnim(std::string id, std::string flag) {
  std::vector<IVisualTutor*> visuals;
  for (const auto& visual : visuals_) visuals.push_back(visual.get());
  for (IVisualTutor* visual : visuals)
    if (visual->GetId() == id) visual->SetShown(FlagFromText(flag, false));
}

void ITutorial::PopArea(std::string id) {
  if (auto area = TakeFirst<decltype(stash_), TArea>(stash_, id)) active_.push_back(std::move(area));
  areasChanged_ = true;
}

// The area object lives on in stash_ with its values and script, so a hook may stash the very area
// it runs in.
void ITutorial::PushArea(std::string id) {
  if (auto area = TakeFirst<decltype(active_), TArea>(active_, id)) stash_.push_back(std::move(area));
  areasChanged_ = true;
}

// ---- saving ----

void ITutorial::SaveTutorial(TXmlNode& stage) {
  if (g_currentStage != this) {
    if (loaded_) WriteElementCopy(*loaded_, stage);
    return;
  }
  if (static_) stage.SetAttribute("static", "true");
  // Must come before the areas are written: the pending delays it runs may move areas between
  // active_ and stash_.
  RegenerateScript(stage);
  for (const auto& area : active_) area->Save(*stage.AddChild("AREA"));
  if (stash_.empty()) return;
  TXmlNode* cash = stage.AddChild("CASH");
  for (const auto& area : stash_) area->Save(*cash->AddChild("AREA"));
}

void ITutorial::RegenerateScript(TXmlNode& stage) {
  // The running script is not affected: its holder loaded the text once, when it was made.
  scriptText_ = ScriptWithoutInit(scriptText_);
  // A pending delay runs now: what it does belongs to the saved state. It stays, and
  // runs its text again when its time comes.
  std::vector<TDelay*> delays;
  for (const auto& visual : visuals_)
    if (auto* delay = CastByTag<TDelay>(visual.get())) delays.push_back(delay);
  // Run from a separate list, because these scripts may add to visuals_. They act on the current
  // stage, which SaveTutorial has checked to be this one.
  for (TDelay* delay : delays) delay->RunScript();
  std::string calls;
  // Built after the delays ran, so the visuals they made are included. An arrow gives, for
  // example, CreateArrow('a','90.000000','10','20'); while one already ending adds nothing but a
  // space.
  for (const auto& visual : visuals_) calls += visual->SaveScript() + " ";
  stage.AddChild("SCRIPT")->SetContent("function Init() " + calls + "end;" + scriptText_);
}
