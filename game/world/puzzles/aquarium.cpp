#include "game/world/puzzles/aquarium.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "anim/core/handle.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/assets/batch.h"
#include "engine/math/float_math.h"
#include "engine/math/vec.h"
#include "engine/sound/music_player.h"
#include "engine/strings/flag_text.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/world/collect_panel.h"
#include "game/world/effects/play_snd_effect.h"
#include "game/world/movers/aquarium_mover.h"
#include "game/world/puzzles/crab.h"
#include "game/world/puzzles/fish.h"
#include "game/world/rotable_entity.h"
#include "game/world/script/quest_host.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"

namespace {

constexpr float kMagnetSpeed = 100.0f;  // pixels per second, down and up
constexpr float kTiltThreshold = 3.0f;
// A caught key's picture while the magnet carries it: its lying picture's name plus this.
constexpr std::string_view kCarriedSuffix = "_c";

TPoint Centre(const CEntity& entity) {
  const TBatchImage* model = entity.GetModel();
  const TPoint at = entity.GetPosition();
  return model ? TPoint(at.x + model->width / 2, at.y + model->height / 2) : at;
}

}  // namespace

CAquarium::CAquarium(TXmlNode& element, CQuestHost* quest) {
  quest_ = quest;
  if (quest_) quest_->SetViewUnderConstruction(this);
  SetName(element.GetAttribute("name"));
  type_ = element.GetAttribute("type");
  kind_ = "AQUA";
  SetRect(TRect(0, 0, 800, 600));
  UpdateRect();
  atlas_ = quest_ ? quest_->GetBatch(GetName()) : nullptr;

  const TBatchImage* magnetPicture = GetLayer("magnet");
  if (magnetPicture) {
    magnet_ = new CRotableEntity("aqua_magnet", *magnetPicture, this);
    magnet_->SetPick(false);
    magnet_->SetValue("pick", "false");
    entities_.push_back(magnet_);
  }
  std::string name, value;
  element.ResetAttributes();
  while (element.NextAttribute(name, value)) {
    if (name != "id") SetFlag(name, value);
  }
  element.ResetAttributes();
  SetFlag("sharked", "false");
  if (const TBatchImage* threadPicture = GetLayer("thread"))
    thread_ = std::make_unique<CEntity>("aqua_thread", *threadPicture, this);
  playable_ = ReadLayout();

  LoadView(element, quest);
  if (const TBatchImage* layer = GetLayer(element.GetAttribute("tex"))) layer->CopyWithPic(background_);
  const std::string back = element.GetAttribute("back");
  if (!back.empty()) {
    if (const TBatchImage* layer = GetLayer(back)) layer->CopyWithPic(back_);
  }
  buttonDown_ = false;
  fed_ = FlagFromText(GetFlag("fish_feeded"), false);
  active_ = false;
  threadAnimator_ = std::make_unique<CAnimator>();
  threadAnimator_->SetTexturePool(quest_ ? quest_->GetPool() : nullptr);
  threadAnimator_->Load("effects/thread.xml", false);
  for (CBaseEntity* entity : entities_)
    if (auto* full = CastByTag<CEntity>(entity)) full->SetClickMode(true);
  inited_ = false;
  meal_ = false;
  feeding_ = true;
  if (playable_ && FlagFromText(element.GetAttribute("inited"), false)) {
    lastMouse_ = start_;
    DropMagnet();
    inited_ = true;
    thread_->DragCentreTo(start_.x, start_.y + thread_->GetModel()->height / 2);
    magnet_->DragCentreTo(static_cast<int32_t>(magnetX_), static_cast<int32_t>(magnetY_));
  }
  for (CFish* fish : Fish()) {
    fish->SetActive(true);
    fish->Update(0.0f);
  }
}

CAquarium::~CAquarium() {
  food_.clear();
  fish_.clear();
  threadAnimator_.reset();
  thread_.reset();
}

bool CAquarium::ReadLayout() {
  const TBatchImage* freeLayer = GetLayer("_free");
  const TBatchImage* rangeLayer = GetLayer("_magnet_free");
  const TBatchImage* posLayer = GetLayer("_magnet_pos");
  const TBatchImage* agroLayer = GetLayer("_agro");
  const TBatchImage* readyLayer = GetLayer("_ready");
  // Without one of these the game cannot be laid out; the view stays open without it
  // instead of reading a null layer.
  if (!freeLayer || !rangeLayer || !posLayer || !agroLayer || !readyLayer || !magnet_ || !thread_) {
    LogError(
        "Aquarium '%s': a layer of its game is missing (_free, _magnet_free, _magnet_pos, _agro, _ready, "
        "magnet, thread); the view has no game",
        GetName().c_str());
    return false;
  }
  const int32_t magnetW = magnet_->GetModel()->width, magnetH = magnet_->GetModel()->height;
  const int32_t threadH = thread_->GetModel()->height;
  free_ = TRect(freeLayer->x, freeLayer->y, freeLayer->x + freeLayer->width, freeLayer->y + freeLayer->height);
  range_ = TRect(rangeLayer->x + magnetW / 2, rangeLayer->y + threadH / 2,
                 rangeLayer->x + rangeLayer->width - magnetW / 2, rangeLayer->y + rangeLayer->height - magnetH / 2);
  start_ = TPoint(posLayer->x + posLayer->width / 2, posLayer->y + threadH / 2);
  rest_ = TPoint(posLayer->x + posLayer->width / 2, posLayer->y + posLayer->height - magnetH / 2);
  agroLine_ = static_cast<float>(agroLayer->y + agroLayer->height / 2);
  readyLine_ = static_cast<float>(readyLayer->y + readyLayer->height / 2);
  return true;
}

// ---- loading and saving -----------------------------------------------------------

void CAquarium::CreateEntities(TXmlNode& element) {
  if (element.GetAttribute("id") != "aqua_magnet") CView::CreateEntities(element);
  if (element.IsName("FISH")) {
    auto* fish = new CFish(element, this);
    entities_.push_back(fish);
    fish_.emplace_back(fish);
  } else if (element.IsName("CRAB")) {
    entities_.push_back(new CCrab(element, this));
  }
}

void CAquarium::LoadView(TXmlNode& element, CQuestHost* quest) {
  for (TXmlNode& child : ChildElements(element)) {
    CreateEntities(child);
    if (child.IsName("SCRIPT")) {
      script_.reset();
      scriptText_ = child.GetContent();
      script_ = std::make_unique<TMScript<CQuestHost>>(quest, &scriptText_, 1, "view '" + GetName() + "'");
    } else if (child.IsName("FLAGS")) {
      std::string name, value;
      child.ResetAttributes();
      while (child.NextAttribute(name, value)) SetFlag(name, value);
    }
  }
  element.ResetChildren();
  SortEntities();
}

void CAquarium::SaveView(TXmlNode& element) {
  CView::SaveView(element);
  if (inited_) element.SetAttribute("inited", "true");
}

// ---- the magnet -------------------------------------------------------------------

void CAquarium::PlayEffectSound(const std::string& name) {
  if (!quest_) return;
  auto* sound = new CPlaySndEffect(name, false);
  quest_->AddEffect(sound);
  sound->Start();
}

void CAquarium::DropMagnet() {
  if (!playable_) return;
  PlayEffectSound("sounds/dive_magnet.ogg");
  active_ = true;
  const int32_t cursor = lastMouse_.x;
  if (range_.left < cursor && cursor < range_.right) {
    targetX_ = static_cast<float>(cursor);
  } else {
    targetX_ = static_cast<float>(std::abs(cursor - range_.left) <= std::abs(cursor - range_.right) ? range_.left
                                                                                                    : range_.right);
  }
  ropeTopY_ = static_cast<float>(range_.top);
  goingDown_ = false;
  magnetX_ = targetX_;
  magnetY_ = static_cast<float>(rest_.y);
  if (auto* p1 = AsVectorHandle(threadAnimator_->GetHandle("thread.p1")))
    p1->SetValue(TVec2(static_cast<float>(cursor), ropeTopY_ - 4.0f));
  if (auto* p2 = AsVectorHandle(threadAnimator_->GetHandle("thread.p2")))
    p2->SetValue(TVec2(static_cast<float>(cursor), static_cast<float>(rest_.y)));
  threadAnimator_->Update(0.0f);
}

void CAquarium::CutThread() {
  SetFishState(0);
  active_ = false;
  SetFlag("sharked", "true");
  // The uncle scolds as the thread goes: left to the next click only, his word came one
  // move late, after the player had already wondered why the magnet sank.
  if (quest_) quest_->QuestTalk("uncle_talk_aqua", "", "");
}

void CAquarium::SetFishState(int32_t state) {
  for (CFish* fish : Fish())
    if (fish->GetSwimState() != CFish::kGoForFood) fish->SetSwimState(state);
}

// Fish are held by safe pointers and skipped once deleted: a quest script may delete
// one, and the walks would then read it freed.
std::vector<CFish*> CAquarium::Fish() const {
  std::vector<CFish*> live;
  for (const TSafePointer<CEntity*>& fish : fish_)
    if (fish.IsSet()) live.push_back(static_cast<CFish*>(fish.Get()));
  return live;
}

void CAquarium::MagnetStep(float dt) {
  if (!inited_) return;
  const auto magnetCentre = [&] { return TPoint(static_cast<int32_t>(magnetX_), static_cast<int32_t>(magnetY_)); };
  std::vector<TSafePointer<CEntity*>> caught;
  for (CBaseEntity* entity : entities_) {
    auto* full = CastByTag<CEntity>(entity);
    if (full && FlagFromText(full->GetValue("catched"), false)) caught.emplace_back(full);
  }
  if (!active_) {
    magnetY_ += kMagnetSpeed * dt;
    if (static_cast<float>(range_.bottom) > magnetY_) {
      magnet_->DragCentreTo(magnetCentre().x, magnetCentre().y);
      for (TSafePointer<CEntity*>& item : caught)
        if (item.IsSet()) item->DragCentreTo(magnetCentre().x, magnetCentre().y);
    } else {
      // What the sunk magnet carried lies down as it lay before: left in its carried
      // picture at the magnet's middle, a key hung half over the tank's bottom frame.
      for (TSafePointer<CEntity*>& item : caught) {
        if (item.IsNull()) continue;
        item->SetValue("catched", "false");
        DropBackToTheFloor(*item.Get(), magnetCentre().x);
      }
      DropMagnet();
    }
    return;
  }
  const int32_t cursor = lastMouse_.x;
  if (range_.left < cursor && cursor < range_.right) {
    targetX_ = static_cast<float>(cursor);
    ropeTopY_ = static_cast<float>(range_.top);
  }
  const float dx = targetX_ - magnetX_;
  const float depth = static_cast<float>(goingDown_ ? range_.bottom : rest_.y);
  const float vertical = depth - magnetY_ > 0.0f ? kMagnetSpeed : -kMagnetSpeed;
  const float newY = magnetY_ + vertical * dt;
  const float newX = magnetX_ + dx * dt;
  if (static_cast<float>(rest_.y) < newY && newY < static_cast<float>(range_.bottom)) {
    magnetY_ = newY;
  } else if (goingDown_) {
    goingDown_ = false;
  }
  if (static_cast<float>(range_.left) < newX && newX < static_cast<float>(range_.right)) magnetX_ = newX;
  magnet_->DragCentreTo(magnetCentre().x, magnetCentre().y);

  const float e = targetX_ - magnetX_;
  TVec2 hook(0.0f, static_cast<float>(magnet_->GetModel()->height / 2) - 10.0f);
  if (std::fabs(e) > kTiltThreshold) {
    // atan2: a magnet level with the rope's top tilts a right angle instead of dividing by zero.
    const float a = std::atan2(std::fabs(e), std::fabs(ropeTopY_ - magnetY_));
    const auto degrees = static_cast<int32_t>(a * 180.0f / kPi);
    magnet_->SetAngle(e > 0.0f ? -degrees : degrees);
    RotateVec2(hook, e < 0.0f ? a : -a);
  } else {
    magnet_->SetAngle(0);
  }
  const int32_t threadH = thread_->GetModel()->height;
  thread_->DragCentreTo(static_cast<int32_t>(targetX_),
                        static_cast<int32_t>(ropeTopY_ - static_cast<float>(threadH / 2)));
  if (auto* p1 = AsVectorHandle(threadAnimator_->GetHandle("thread.p1")))
    p1->SetValue(TVec2(targetX_, static_cast<float>(start_.y) - 4.0f));
  if (auto* p2 = AsVectorHandle(threadAnimator_->GetHandle("thread.p2")))
    p2->SetValue(TVec2(magnetX_ + hook.x, magnetY_ - hook.y));
  threadAnimator_->Update(0.0f);

  for (TSafePointer<CEntity*>& item : caught) {
    if (item.IsNull()) continue;
    item->DragCentreTo(magnetCentre().x, magnetCentre().y);
    if (readyLine_ > static_cast<float>(magnetCentre().y)) {
      // The flag goes before PutBack: an item still marked caught would be dragged back
      // onto the magnet and caught again every frame.
      const bool anchor = item->GetId() == "yakor";
      item->SetValue("catched", "false");
      item->PutBack();
      if (item.IsSet() && !anchor && item->GetLocation() == kEntityInView) {
        // No panel took it (a key that is no step of the quest): left on the magnet it
        // was caught again every frame and the magnet never dived again, so it falls
        // back to the floor below, where the magnet can reach it once more.
        DropBackToTheFloor(*item.Get(), magnetCentre().x);
        // Unsaid, the player saw a key come up and sink again with no word on why.
        if (quest_) quest_->QuestTalk("uncle_talk_aqua_key", "", "");
      }
      if (anchor && quest_) quest_->DeleteObj("yakor");
      return;
    }
  }
}

void CAquarium::DropBackToTheFloor(CEntity& item, int32_t x) {
  // The picture it lay with, where the sand shows it whole: the carried one hangs below
  // the magnet's middle, so at the magnet's lowest point it reached under the floor.
  const std::string carried = item.GetModel() ? item.GetModel()->name : "";
  const size_t stem = carried.size() - std::min(carried.size(), kCarriedSuffix.size());
  const bool wasCarried = stem > 0 && std::string_view(carried).substr(stem) == kCarriedSuffix;
  const TBatchImage* lying = wasCarried ? GetLayer(carried.substr(0, stem)) : nullptr;
  if (!lying) {
    item.DragCentreTo(x, range_.bottom);
    return;
  }
  TBatchImage moved(*lying);
  moved.x = std::clamp(x - moved.width / 2, free_.left, std::max(free_.left, free_.right - moved.width));
  item.SetModel(&moved, true);
  item.DragCentreTo(moved.x + moved.width / 2, moved.y + moved.height / 2);
}

void CAquarium::CatchKeys() {
  const TPoint at(static_cast<int32_t>(magnetX_), static_cast<int32_t>(magnetY_));
  const std::vector<CBaseEntity*> snapshot = entities_;
  for (CBaseEntity* entity : snapshot) {
    auto* key = CastByTag<CEntity>(entity);
    if (!key || key->GetId().find("key") == std::string::npos || !key->HitTest(at)) continue;
    key->SetValue("catched", "true");
    const TBatchImage* carried =
        key->GetModel() ? GetLayer(key->GetModel()->name + std::string(kCarriedSuffix)) : nullptr;
    if (carried) {
      PlayEffectSound("sounds/take_key.ogg");
      const TPoint centre = Centre(*key);
      TBatchImage moved(*carried);
      moved.x = centre.x - moved.width / 2;
      moved.y = centre.y - moved.height / 2;
      key->SetModel(&moved, true);
    }
    goingDown_ = false;
  }
}

// ---- food -------------------------------------------------------------------------

void CAquarium::LoadFood(float x, float y) {
  TFoodPortion portion;
  portion.animator = std::make_unique<CAnimator>();
  portion.animator->SetTexturePool(quest_ ? quest_->GetPool() : nullptr);
  const std::string folder = quest_ ? quest_->GetViewFolder(GetName()) : "quests/quest_/" + GetName() + "/";
  portion.animator->Load(folder + "korm.xml", false);
  portion.speed = static_cast<int32_t>(RandomFloat(25.0f, 50.0f));
  portion.x = x;
  portion.y = y;
  if (CSpriteAnimModel* korm = FindSpriteModel(portion.animator.get(), "korm")) {
    korm->pos.SetValue(TVec2(x, y));
    korm->Update(0.1f);
  }
  food_.push_back(std::move(portion));
}

void CAquarium::AssignFish(TFoodPortion& portion) {
  for (auto it = fish_.begin(); it != fish_.end(); ++it) {
    if (it->IsNull()) continue;
    auto* fish = static_cast<CFish*>(it->Get());
    if (fish->GetFood()) continue;
    fish->SetFood(&portion);
    fish->SetSwimState(CFish::kGoForFood);
    TSafePointer<CEntity*> moved = *it;
    fish_.erase(it);
    fish_.push_back(moved);
    portion.fish = fish;
    return;
  }
}

void CAquarium::UpdatePortion(TFoodPortion& portion, float dt) {
  if (portion.y < static_cast<float>(free_.bottom)) portion.y += static_cast<float>(portion.speed) * dt;
  // A fish deleted on its way leaves the portion to the next; kept on the dead fish,
  // the portion would never be eaten and the meal would never end.
  if (portion.fish.IsNull()) AssignFish(portion);
  if (CSpriteAnimModel* korm = FindSpriteModel(portion.animator.get(), "korm"))
    korm->pos.SetValue(TVec2(portion.x, portion.y));
  portion.animator->Update(dt);
}

void CAquarium::FeedStep(float dt) {
  for (auto it = food_.begin(); it != food_.end(); ++it) {
    if (!it->eaten) {
      UpdatePortion(*it, dt);
      continue;
    }
    food_.erase(it);
    break;
  }
  if (!feeding_ && food_.empty()) {
    meal_ = false;
    fed_ = true;
  }
}

// ---- frame ------------------------------------------------------------------------

void CAquarium::Update(float dt) {
  CView::Update(dt);
  if (!playable_) return;
  MagnetStep(dt);
  CatchKeys();
  FeedStep(dt);
  if (meal_) return;
  if (agroLine_ < magnetY_ && active_) {
    if (!fed_) SetFishState(CFish::kGoForThread);
  } else {
    SetFishState(CFish::kWander);
  }
}

bool CAquarium::OnMouseDown(const TPoint& point) {
  if (!quest_) return true;
  if (!playable_) return true;
  // The drop starts from the press point, not the last move, which may be stale.
  lastMouse_ = point;
  CEntity* held = quest_->GetHand();
  if (!held) goingDown_ = !goingDown_;
  const std::string id = held ? held->GetId() : std::string();
  const bool inWater = free_.left < point.x && point.x < free_.right;
  // Not on the click that feeds the fish: "feed them first" would scold the feeding itself.
  const bool feeds = id == "fish_meal" && inWater;
  if (FlagFromText(GetFlag("sharked"), false) && !feeds) quest_->QuestTalk("uncle_talk_aqua", "", "");
  if (!held) {
    // Before the magnet hangs on its thread the game has no use for a click: the tank's
    // things answer it through their hooks, as in any view. Swallowed, such a click got
    // no answer at all, and a player who opened the tank early was left without a clue.
    if (!inited_) CView::OnMouseDown(point);
    return true;
  }
  if (id == "molotok") {
    quest_->PutObj("molotok", "aqua");
    quest_->PickObj("molotok");
    quest_->QuestTalk("uncle_talk_ouch!", "", "");
  } else if (id == "fish_meal" && inWater) {
    meal_ = true;
    feeding_ = true;
    SetFlag("sharked", "false");
    quest_->ReleaseHand();
    auto* mover = new CAquariumMover(this, held);
    quest_->AddEffect(mover);
  } else if (id == "magnetthread" && inWater) {
    quest_->DeleteHeldEntity();
    if (ICollectPanel* panel = quest_->GetQuestPanelContent()) panel->FindAndUpdate("magnetthread");
    inited_ = true;
    DropMagnet();
  }
  return true;
}

bool CAquarium::OnMouseMove(const TPoint& point) {
  CView::OnMouseMove(point);
  return true;
}

void CAquarium::OnOpen() {
  if (GetMusicPlayer()) GetMusicPlayer()->PlayEnvironment("aqua_env");
  if (inited_) {
    DropMagnet();
  } else {
    active_ = false;
  }
  for (CFish* fish : Fish()) {
    fish->SetActive(true);
    fish->Update(0.0f);
  }
}

void CAquarium::OnClose() {
  CAquariumMover* mover = CAquariumMover::Current();
  if (mover && mover->GetAquarium() == this) {
    feeding_ = false;
    mover->SetFinished();
    if (CEntity* box = mover->ReleaseFood()) {
      box->SetState(kEntityInPanel);
      ICollectPanel* panel = quest_ ? quest_->GetQuestPanelContent() : nullptr;
      if (!panel || !panel->TakeEntity(box)) {
        LogError("Aquarium '%s': no panel place took the food box back", GetName().c_str());
        // Nobody else owns the released box: without this it would leak.
        delete box;
      }
    }
  }
  // The food box and the magnet thread are used in the tank only: held as it shuts, they
  // go back to their cards as the pouring box does, by the right click's way. Kept in the
  // hand, they shut every way of the room (a way takes no click with a full hand) until
  // the player found the right click.
  if (CEntity* held = quest_ ? quest_->GetHand() : nullptr) {
    if (held->GetId() == "fish_meal" || held->GetId() == "magnetthread") quest_->PushFromHand("true", "");
  }
  for (CFish* fish : Fish()) {
    fish->SetActive(false);
    fish->Update(0.0f);
  }
}

// ---- drawing ----------------------------------------------------------------------

void CAquarium::Draw() {
  DrawScene();
  if (active_ && inited_) {
    threadAnimator_->Draw();
    magnet_->Draw();
  }
}

void CAquarium::DrawScene() {
  if (background_) background_->DrawPic();
  if (back_) back_->DrawPic();
  for (CBaseEntity* entity : entities_) {
    if (entity == magnet_) {
      if (!inited_) continue;
      if (active_) {
        threadAnimator_->Draw();
        thread_->Draw();
      }
    }
    entity->Draw();
    if (entity->GetId() == "water1")
      for (TFoodPortion& portion : food_) portion.animator->Draw();
  }
}
