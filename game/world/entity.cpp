/*
 * Holds one interactive object of a quest scene with its picture, place, text values and script.
 * Loading reads the script and model elements first and then applies the values on top of them. A
 * click enters at OnClick and becomes a pick or, with an item in the hand, an apply; MayRun asks
 * the quest for permission, and a hook that answers true is reported back to it. Hooks may delete
 * objects, so the methods that run them copy the id and the quest pointer beforehand.
 */
#include "game/world/entity.h"

#include "anim/core/animation.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/math/float_math.h"
#include "engine/strings/flag_text.h"
#include "engine/util/content_range.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/world/effects/mouse_over.h"
#include "game/world/lua_text.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"

CEntity::CEntity(TXmlNode& element, CView* view) {
  view_ = view;
  id_ = element.GetAttribute("id");
  kind_ = "ENTITY";
  location_ = kEntityInView;
  ReadFlags(element);
  ReadAttributes(element);
  TakePictureFromLayer();
  // The position comes from the model, so the picture has to be in place before this line.
  position_ = TPoint(model_->x, model_->y);
  // OnClick refuses every click while this flag is set.
  fresh_ = true;
  CEntity::LoadElements(element);
  SyncPosHandle();
}

CEntity::CEntity(const std::string& id, const TBatchImage& image, CView* view) {
  view_ = view;
  id_ = id;
  CDrawableEntity::SetModel(&image, true);
  position_ = TPoint(model_->x, model_->y);
  SetState(kEntityInView);
  fresh_ = true;
  SetPick(true);
  kind_ = "ENTITY";
  if (model_->textured) {
    SetDraw(true);
  } else {
    // An area without a picture is not drawn; the text value is written as well so that it agrees
    // with the flag.
    draw_ = false;
    CDrawableEntity::SetValue("draw", "false");
  }
  wholeRect_ = 0;
  CDrawableEntity::SetValue("clickmode", "alpha");
}

CEntity::~CEntity() {
  ClearSafePointers();
  script_.reset();
}

// ---- loading ----------------------------------------------------------------------

void CEntity::ApplyLoadedState(const char* toolsText) {
  // A state not listed here, such as the "fly" that SetState writes, leaves location_ as it was:
  // an entity loaded with it stays in the view, where the constructor put it.
  const std::string state = GetValue("state");
  if (state == toolsText) location_ = kEntityInTools;
  if (state == "view") location_ = kEntityInView;
  if (state == "hand") location_ = kEntityInHand;
  if (state == "panel") location_ = kEntityInPanel;
}

void CEntity::LoadElements(TXmlNode& element) {
  for (TXmlNode& child : ChildElements(element)) {
    if (child.IsName("SCRIPT")) {
      // The holder points at scriptText_, so it has to go before that string changes.
      script_.reset();
      scriptText_ = EntityScriptPrefix(id_, view_ ? view_->GetName() : std::string()) + child.GetContent();
      if (scriptText_.find("function Apply") != std::string::npos && view_) view_->AddEntity(this);
      MakeScriptHolder();
    } else if (child.IsName("MODEL")) {
      ReadModelElement(child);
    }
  }
  element.ResetChildren();

  // The values are applied after the loop because they act on the model and script just read. An
  // entity that does not mention "pick" can be picked.
  SetPick(FlagFromText(GetValue("pick"), true));
  ApplyDrawValue();
  ApplyLoadedState("tools");
  const std::string cursor = GetValue("cursor");
  if (!cursor.empty() && cursor != "default" && view_) view_->AddEntity(this);
  if (FlagFromText(GetValue("glow_effect"), false) && view_) view_->AddEntity(this);
  ApplyAnimatorValues();
  if (FlagFromText(GetValue("glow_effect"), false))
    Glow(FlagFromText(GetValue("stars"), false) ? "effects/entity_shine_and_star.xml" : "effects/entity_shine.xml");
  if (FlagFromText(GetValue("shine_effect"), false)) FitStars();
  // A loaded entity is put at the end of its "show" animation instead of appearing all over again.
  if (animator_ && animator_->GetCurrentAnimationName() == "show") animator_->FinishAnimation();
}

void CEntity::ApplyAnimatorValues() {
  const std::string animator = GetValue("animator");
  if (!animator.empty()) {
    // The part after the first "!" is passed as a second argument: "a.xml!b" gives "a.xml" and
    // "b", and plain "a.xml" gives an empty second one.
    const size_t bang = animator.find('!');
    if (bang != std::string::npos) {
      SetAnimator(animator.substr(0, bang), animator.substr(bang + 1));
    } else {
      SetAnimator(animator, "");
    }
  }
  const std::string animation = GetValue("animation");
  // This has to follow SetAnimator, since the animation is played on the animator chosen there.
  if (!animation.empty()) PlayAnimation(animation);
  if (FlagFromText(GetValue("star_effect"), false)) ShowStarEffect();
  if (FlagFromText(GetValue("star_mark_effect"), false)) ShowStarMarkEffect();
}

void CEntity::ReadModelElement(TXmlNode& element) {
  // The record is freed at the end of this statement, so SetModel must not keep the pointer.
  if (std::unique_ptr<TBatchImage> record = ReadModelRecord(element)) CEntity::SetModel(record.get(), true);
}

// Builds a model record from the element's numbers and the quest layer named "master.tex_name".
// Null means that there is no quest, no such layer or no such picture, and ReadModelElement then
// keeps the present model.
std::unique_ptr<TBatchImage> CEntity::ReadModelRecord(TXmlNode& element, EModelAtlas from) const {
  CQuestHost* quest = GetQuest();
  if (!quest) return nullptr;
  const std::string master = element.GetAttribute("master");
  const TBatchImage* layer = quest->GetLayer(master + "." + element.GetAttribute("tex_name"));
  if (!layer) return nullptr;
  TBatch* atlas = layer->atlas;
  if (from == EModelAtlas::OfTheLayersView) {
    // The layer's own view is preferred, then the most recent one. With neither, the atlas is
    // null: a textured record is then refused below, while an untextured one is still made.
    CView* owner = quest->GetView(layer->master);
    if (!owner) owner = quest->GetRecentView();
    atlas = owner ? owner->GetAtlas() : nullptr;
  }
  const bool textured = FlagFromText(element.GetAttribute("textured"), false);
  // A textured record whose picture is not on the atlas is ignored: it would draw and
  // hit-test an item that is not there.
  if (textured && !(atlas && atlas->FindItem(BatchImageId(layer->name)))) return nullptr;
  // Only a textured record takes the atlas item's texture and rectangle.
  auto record = std::make_unique<TBatchImage>(textured ? atlas : nullptr, layer->name, 0, 0, 0, 0);
  if (!textured && from == EModelAtlas::OfTheLayersView) {
    record->atlas = atlas;
    record->fromAtlas = false;  // a copy must not look the picture up either
  }
  record->master = layer->master;
  record->textured = textured;
  // Hit tests and placement add these together: each is clamped (and logged) so that
  // a huge value cannot overflow the sum.
  const std::string where = "entity '" + id_ + "' " + element.name;
  const std::string file = quest->GetFolder() + quest->GetName() + ".xml";
  auto pixels = [&](const char* attribute) {
    return PixelAttribute(element, attribute, file, where);
  };
  record->x = pixels("x");
  record->y = pixels("y");
  record->width = pixels("w");
  record->height = pixels("h");
  record->level = pixels("lev");
  return record;
}

void CEntity::MakeScriptHolder(int states) {
  CQuestHost* quest = GetQuest();
  // The holder gets the address of scriptText_, not a copy, so the string must outlive it and the
  // callers reset script_ before they change the text.
  script_ = std::make_unique<TMScript<CQuestHost>>(quest, &scriptText_, states, "entity '" + id_ + "'");
}

void CEntity::SetScript(const std::string& text) {
  script_.reset();
  scriptText_ = EntityScriptPrefix(id_, view_ ? view_->GetName() : std::string()) + text;
  MakeScriptHolder();
}

// Takes the text exactly as given, where SetScript puts the id and view prefix in front.
void CEntity::SetScriptText(const std::string& text, int states) {
  script_.reset();
  scriptText_ = text;
  MakeScriptHolder(states);
}

// ---- values -----------------------------------------------------------------------

void CEntity::SetValue(const std::string& name, const std::string& value) {
  CDrawableEntity::SetValue(name, value);
  // The value is stored by now, so an entity without a view keeps it and only skips the
  // registration with the view.
  if (!view_) return;
  if (name == "cursor") {
    if (value != "default") {
      view_->AddEntity(this);
    } else {
      view_->RemoveEntity(this);
    }
  } else if (name == "glow_effect") {
    if (FlagFromText(value, false)) {
      view_->AddEntity(this);
    } else if (!FlagFromText(GetValue("buy_ready"), false)) {
      // Switching the glow off leaves the entity registered while "buy_ready" still needs it
      // there.
      view_->RemoveEntity(this);
    }
  } else if (name == "buy_ready") {
    if (FlagFromText(value, false)) {
      view_->AddEntity(this);
    } else {
      view_->RemoveEntity(this);
    }
  }
}

void CEntity::SetState(int32_t code) {
  location_ = code;
  const char* text = nullptr;
  switch (code) {
    case kEntityInView: text = "view"; break;
    case kEntityFlying: text = "fly"; break;
    case kEntityInPanel: text = "panel"; break;
    case kEntityInHand: text = "hand"; break;
    case kEntityInTools: text = "tools"; break;
    default: break;
  }
  // An unknown code changes location_ but leaves the old "state" text.
  if (text) CDrawableEntity::SetValue("state", text);
}

void CEntity::SetPick(bool pick) {
  pick_ = pick;
  CDrawableEntity::SetValue("pick", pick ? "true" : "false");
}

// ---- hooks ------------------------------------------------------------------------

bool CEntity::MayRun(const std::string& hook) const {
  // An entity with "abs" set skips the quest's permission; any other one without a quest is
  // refused.
  if (FlagFromText(GetValue("abs"), false)) return true;
  CQuestHost* quest = GetQuest();
  return quest && quest->OnEntityPick(id_, hook);
}

bool CEntity::CallScriptFunction(const std::string& name, const std::string& argument, bool force) {
  if (!force && !MayRun(name)) return false;
  if (!script_ || !script_->HasHook(name)) return false;
  // The hook may delete this entity, so the id and quest are copied first and no member is touched
  // after the call.
  const std::string id = id_;
  CQuestHost* quest = GetQuest();
  if (!IsTrueAnswer(script_->CallHook(name, {argument}))) return false;
  if (quest) quest->OnEntityUsed(id, name);
  return true;
}

// Does not ask MayRun: CanApply does so before calling, while Put runs without permission. The
// argument is pushed just before the call that takes it.
bool CEntity::RunHookWithArgument(const std::string& hook, const std::string& argument) {
  if (!script_ || !script_->Pool()) return false;
  CQuestHost* quest = GetQuest();
  const std::string id = id_;
  script_->Pool()->PushArg(argument);
  if (!IsTrueAnswer(script_->Pool()->CallFunction(hook, true))) return false;
  if (quest) quest->OnEntityUsed(id, hook);
  return true;
}

// This is more than a test: it runs the "Pick" hook with all its effects, so it must not be called
// merely to ask.
bool CEntity::CanPick() {
  if (!MayRun("Pick") || !script_ || !script_->Pool()) return false;
  CQuestHost* quest = GetQuest();
  const std::string id = id_;
  if (!IsTrueAnswer(script_->Pool()->CallFunction("Pick", true))) return false;
  if (quest) quest->OnEntityUsed(id, "Pick");
  return true;
}

bool CEntity::CanApply(const std::string& heldId) {
  if (!MayRun("Apply")) return false;
  return RunHookWithArgument("Apply", heldId);
}

bool CEntity::Put(const std::string& argument) {
  if (!script_ || !script_->HasHook("Put")) return false;
  return RunHookWithArgument("Put", argument);
}

bool CEntity::OnClick(const TPoint&) {
  if (fresh_) return false;
  if (FlagFromText(GetValue("block"), false)) return false;
  CQuestHost* quest = GetQuest();
  if (!quest) return false;
  // A safe pointer, because the apply below runs a script that may delete the held item.
  TSafePointer<CEntity*> held(quest->GetHand());
  if (held.IsNull()) {
    if (!pick_) return false;
    // With an empty hand, a script that has its own Pick decides the outcome; otherwise the quest
    // picks the object up directly once MayRun agrees.
    if (scriptText_.find("function Pick") != std::string::npos) return CanPick();
    if (MayRun("Pick")) {
      quest->PickObj(id_);
      return true;
    }
    return false;
  }
  // With an item in the hand, an entity whose script has no Apply ignores the click, and it is not
  // picked up either.
  if (scriptText_.find("function Apply") == std::string::npos) return false;
  const bool applied = CanApply(held->GetId());
  if (applied) {
    // The hook may have used up (deleted) the held item.
    if (held.IsSet()) held->Put(id_);
    if (CMouseOver::AnyAlive()) CMouseOver::Stop();
  }
  return applied;
}

// ---- saving -----------------------------------------------------------------------

void CEntity::Save(TXmlNode& node) {
  CDrawableEntity::Save(node);
  // LoadElements puts the prefix in front of whatever this element holds, so the text goes through
  // SavedScriptText first. An entity without a script gets no element.
  if (!scriptText_.empty()) node.AddChild("SCRIPT")->SetContent(SavedScriptText(scriptText_));
}

// ---- parts ------------------------------------------------------------------------

CHandle* CEntity::GetModelPart(const std::string& path) const {
  return animator_ ? animator_->GetHandle(path) : nullptr;
}

TPoint CEntity::GetEntityPartPos() const {
  CSpriteAnimModel* sprite = EntitySprite();
  // Without a sprite the answer is (0, 0), which callers cannot tell from a real position there.
  if (!sprite) return TPoint(0, 0);
  const TVec2 pos = sprite->pos.GetValue();
  // Saturating: a huge or NaN sprite position would make a plain cast undefined.
  return TPoint(TruncToInt(pos.x), TruncToInt(pos.y));
}

bool CEntity::IsAnimating() const {
  if (!animator_) return false;
  CAnimator::CAnim* anim = animator_->GetCurrentAnimation();
  // An animation without functions does not count, even while it is playing.
  return anim && anim->IsPlaying() && !anim->Functions().empty();
}
