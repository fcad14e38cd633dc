#include "game/screens/menus/logo.h"

#include "anim/models/sprite_anim_model.h"
#include "engine/assets/asset_manager.h"
#include "engine/assets/texture.h"
#include "engine/assets/texture_pool.h"
#include "engine/math/logical_screen.h"
#include "game/screens/menus/main_menu.h"
#include "game/screens/menus/menu_resources.h"
#include "ui/window_manager.h"

namespace {

constexpr char kAnimationFile[] = "effects/logo.xml";
// The menus' resources load in slices of the logo's frames, from its third frame on:
// the first two present an empty screen and then the first picture.
constexpr double kLoadSliceMs = 8.0;
constexpr int kFramesBeforeLoading = 2;

std::string SplashPicture(int n) { return "fsdata/splash" + std::to_string(n) + ".png"; }

}  // namespace

Logo::Logo() {
  SetName("logo");
  OpenWindow(this);
  TAssetManager* manager = GetAssetManager();
  LoadAnimator(kAnimationFile, manager ? manager->GetGlobalPool() : nullptr);
}

void Logo::Draw() { GetAnimator().Draw(); }

void Logo::Update(float dt) {
  if (updates_ < kFramesBeforeLoading) {
    ++updates_;
  } else if (MenuResourcesPending()) {
    ContinueMenuResources(kLoadSliceMs);
  }
  GetAnimator().Update(dt);
  CAnimator::CAnim* current = GetAnimator().GetCurrentAnimation();
  if (current && current->IsPlaying()) return;
  NextPicture();
}

void Logo::NextPicture() {
  int n = ++step_;
  bool shown = false;
  if (splash_) {
    // Picture 2 comes first, then 1, then 3, 4 and on.
    if (n == 1) {
      shown = Show(SplashPicture(2));
      if (!shown) n = step_ = 2;
    }
    if (!shown && n == 2) {
      shown = Show(SplashPicture(1));
      if (!shown) n = step_ = 3;
    }
    if (!shown && n >= 3) shown = Show(SplashPicture(n));
  } else {
    shown = Show("logo/" + std::to_string(n) + ".png");
  }
  if (shown) return;
  if (splash_) {
    splash_ = false;
    step_ = 0;  // the next update tries logo picture 1
  } else {
    OpenMainMenu();
  }
}

bool Logo::Show(const std::string& name) {
  TAssetManager* manager = GetAssetManager();
  if (!manager) return false;
  TSafePointer<TTexture*> texture = manager->GetGlobalPool()->GetTexture(name);
  // A picture of no size counts as missing: its scale to the screen would divide by zero.
  if (texture.IsNull() || texture.Get()->GetWidth() <= 0 || texture.Get()->GetHeight() <= 0) return false;
  picture_ = name;
  CAnimator& animator = GetAnimator();
  if (auto* logo = CastByTag<CSpriteAnimModel>(animator.GetModel("logo"))) {
    const float width = static_cast<float>(texture.Get()->GetWidth());
    const float height = static_cast<float>(texture.Get()->GetHeight());
    logo->SetTexture(texture);
    logo->scale.SetVector(TVec2(kScreenWidth / width, kScreenHeight / height));
  }
  animator.SetAnimation("go");
  animator.Update(0.0f);
  return true;
}

void Logo::OpenMainMenu() {
  FinishMenuResources();  // what the logo's frames left
  CloseWindow(this);
  auto* menu = new TMainMenu;
  OpenWindow(menu);
  menu->PlayIntro();
}
