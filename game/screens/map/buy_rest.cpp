#include "game/screens/map/buy_rest.h"

#include <algorithm>

#include "anim/core/engine_access.h"
#include "anim/core/handle.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/models/sprite_fader.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/assets/asset_manager.h"
#include "engine/settings/game_progress.h"
#include "engine/strings/money_text.h"
#include "engine/util/string_util.h"
#include "game/screens/map/game_map.h"
#include "game/screens/map/loc_switcher.h"
#include "game/screens/map/map_location.h"
#include "platform/runtime/log.h"
#include "ui/window_fader.h"

namespace {

constexpr float kSwitchDelay = 1.5f;
constexpr uint32_t kShortPriceColour = 0xFFFF0000;

int PlayerMoney() {
  TGameProgress* progress = GetGameProgress();
  return progress ? static_cast<int>(progress->mMoney) : 0;
}

}  // namespace

CBuyRest::CBuyRest(const std::string& restaurant) : restaurant_(restaurant) {
  auto button = CreateTextButton(this, GetAnimator().GetTexturePool(), "buy", "def", "panel_button_buy");
  buy_ = button.get();
  AppendButton(std::move(button));
  Build();
}

CBuyRest::~CBuyRest() = default;

void CBuyRest::Build() {
  // The pictures and the dialog's animation come from the global pool, not the popups' one.
  if (TTexturePool* global = GlobalTexturePool()) GetAnimator().SetTexturePool(global);
  atlas_ = std::make_unique<TBatch>();
  atlas_->pool = GetAnimator().GetTexturePool();
  atlas_->Load("images/buy_rest_texture/");
  GetAnimator().SetAtlas(atlas_.get());
  GetAnimator().Load("effects/buy_rest.xml", false);
  SetPictures(restaurant_);
  timer_ = 0.0f;
  fadeFinished_ = false;
}

void CBuyRest::SetPictures(const std::string& restaurant) {
  struct TPicture {
    const char* model;
    std::string item;
  };
  const TPicture pictures[] = {{"rest_c", restaurant}, {"rest_gray", restaurant + "_gray"}, {"rest_gray_sub", restaurant + "_gray"}};
  for (const TPicture& picture : pictures) {
    auto* sprite = CastByTag<CSpriteAnimModel>(GetAnimator().GetModel(picture.model));
    TBatchItem* item = atlas_ ? atlas_->FindItem(picture.item) : nullptr;
    if (!sprite || !item) continue;
    sprite->SetTexture(*item);
    sprite->SetSourceRect(item->rect.left, item->rect.top, item->rect.right, item->rect.bottom);
    if (auto* fader = CastByTag<CSpriteFader>(sprite)) fader->BuildDiagonals();
  }
  GetAnimator().Update(0.0f);
}

// With little money and a high rating the price rule gives negative prices; paid as they
// stand, they would pay the player for buying.
int CBuyRest::PriceValue() const { return std::max(0, StringToInt(price_)); }

void CBuyRest::SetPrice(const std::string& price) {
  price_ = price;
  if (PlayerMoney() < PriceValue() && buy_) buy_->Disable();
}

void CBuyRest::UpdatePriceText(const std::string& textId) {
  SetBoldText(textId, "text");
  const std::string money = Localize("money_template");
  if (auto* price = CastByTag<CText>(GetAnimator().GetModel("price"))) {
    price->SetText(FormatMoneyText(money, PriceValue()));
    if (PlayerMoney() < PriceValue()) {
      price->Style().colour = kShortPriceColour;
      price->ApplyText(price->GetText());
    }
  }
  if (auto* text = CastByTag<CText>(GetAnimator().GetModel("money"))) text->SetText(FormatMoneyText(money, PlayerMoney()));
  GetAnimator().Update(0.0f);
  SetResultName(textId);
}

void CBuyRest::OnButton(const std::string& name) {
  if (name != "buy" || bought_) return;
  bought_ = true;
  SetResultName(GetPopupId() + ":buy");
  TGameProgress* progress = GetGameProgress();
  // Without progress (no player loaded) nothing is paid: it was taken through null.
  if (progress && PlayerMoney() >= PriceValue()) progress->mMoney -= static_cast<float>(PriceValue());
  // Until the zoom, the dialog stays a few seconds: an active "buy" over the purse from
  // before the payment reads as a purchase not yet made and invites a second click.
  if (buy_) buy_->Disable();
  if (auto* money = CastByTag<CText>(GetAnimator().GetModel("money")))
    money->SetText(FormatMoneyText(Localize("money_template"), PlayerMoney()));
  if (auto* gray = CastByTag<CSpriteFader>(GetAnimator().GetModel("rest_gray"))) gray->Start();
  if (CFloatHandle* trans = AsFloatHandle(GetAnimator().GetHandle("rest_gray_sub.trans"))) trans->SetValue(0.0f);
  GetAnimator().SetAnimation("shine");
  if (TWindowFader* fader = GetFader()) fader->GetFadeAnimator().SetAnimation("firework");
}

bool CBuyRest::OnMouseDown(const TPoint& point) {
  if (bought_) return true;
  if (buy_ && buy_->OnMouseDown(point)) return true;
  RequestHide();
  return true;
}

void CBuyRest::Update(float dt) {
  if (switching_) return;
  GetAnimator().Update(dt);
  if (buy_) buy_->Update(dt);
  if (auto* gray = CastByTag<CSpriteFader>(GetAnimator().GetModel("rest_gray")); gray && gray->finished) {
    gray->finished = false;
    timer_ = 0.0f;
    fadeFinished_ = true;
  }
  if (fadeFinished_) timer_ += dt;
  if (timer_ <= kSwitchDelay) return;
  switching_ = true;
  CGameMap* map = CurrentGameMap;
  // No map (the dialog outlived it): no hook and no target, rather than calling into null.
  if (map) map->CallHook("OnDoModal", GetPopupId(), "");
  CBaseLocation* location = map ? map->FindElement(restaurant_) : nullptr;
  CQuest* window = location ? location->GetTarget() : nullptr;
  if (!window) {
    CloseWithoutSwitch();
    return;
  }
  auto* switcher = new CBuyLocSwitcher(map, window);
  switcher->SetZoomRect(287.0f, 258.0f, 460.0f, 300.0f);
}

// Nothing to zoom into: the dialog would otherwise swallow every click for ever. The
// script has already heard the purchase, so the closing fader reports nothing more.
void CBuyRest::CloseWithoutSwitch() {
  LogError("Restaurant '%s': no map marker or window to open after the purchase; the dialog closes",
           restaurant_.c_str());
  SetResultName("");
  RequestHide();
}
