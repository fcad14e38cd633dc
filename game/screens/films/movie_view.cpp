/*
 * Plays a film panel as a row of framings, each with its own animator, clock and camera. Update
 * runs the current framing until its clock passes its length; ChangeFrame then renders the old and
 * the new framing into two textures and lets the changer animate between them. The camera handles
 * are shared by the whole renderer, so they are bound to the current framing while it plays and
 * unbound while the change runs. After the last framing the row wraps if it is cyclic, else the
 * panel stays on that framing.
 */
#include <cmath>

#include "anim/core/animation.h"
#include "engine/assets/asset_manager.h"
#include "engine/assets/texture_pool.h"
#include "engine/render/render_device.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/screens/films/movie.h"
#include "ui/model_bridge.h"

namespace {

constexpr char kChangerFile[] = "effects/frame_changer.xml";
constexpr char kBarTexture[] = "backgrounds/black.png";
constexpr float kChangeHead = 0.01f;

void AddBar(CAnimator& bars, TTexturePool* pool, const std::string& name, float y) {
  CHandle* bar = NewSpriteModel(&bars, name);
  if (!bar) return;
  bars.Models().push_back(bar);
  if (pool) ShowSpritePicture(bar, pool->GetTexture(kBarTexture), nullptr);
  if (auto* scale = CastByTag<CFloatVectorHandle>(bars.GetHandle(name + ".scale"))) scale->SetVector(TVec2(128, 6));
  if (CVectorHandle* pos = AsVectorHandle(bars.GetHandle(name + ".pos"))) pos->SetValue(TVec2(512, y));
}

}  // namespace

CMovie::CMovieView::CFrame::CFrame(CMovieView* owner, TXmlNode& node) : panel(owner) {
  animator.SetTexturePool(owner->film_->Pool());
  animator.SetAtlas(owner->film_->Atlas());
  TXmlNode last;
  bool found = false;
  // With several ANIMATOR children the last one counts: each is copied over the one before, and
  // the load waits until the loop is done.
  for (TXmlNode& child : ChildElements(node, "ANIMATOR")) {
    last.CopyFrom(child);
    found = true;
  }
  if (found) animator.LoadAnimatorNode(last, false);
  // The length loses its fraction: "t" of 5.8 gives 5.
  t = std::trunc(FloatAttribute(node, "t"));
  timeStart = FloatAttribute(node, "time_start");
}

void CMovie::CMovieView::CFrame::Start() {
  time = timeStart;
  if (animator.GetAnimation("main")) animator.SetAnimation("main");
  // The animator is moved on by the same amount as the clock, so the two agree. With a start of 2
  // and a length of 5 the framing is left after about 3 seconds.
  animator.Update(timeStart);
}

CMovie::CMovieView::CMovieView(CMovie* film, TXmlNode& node) : film_(film) {
  cyclic_ = FlagFromText(node.GetAttribute("cyclic"), false);
  for (TXmlNode& child : ChildElements(node, "FRAME")) {
    TXmlNode frame;
    frame.CopyFrom(child);
    frames_.push_back(std::make_unique<CFrame>(this, frame));
  }
  // A panel without framings shows the change animator until the film is closed.
  if (!frames_.empty()) {
    current_ = frames_.front().get();
    current_->Start();
    BindCamera(current_);
  }
  for (auto& frame : frames_) frame->animator.Update(0.0f);
  changer_.SetTexturePool(film->Pool());
  changer_.Load(kChangerFile, false);
  bars_.SetTexturePool(film->Pool());
  // The bars lie evenly about the middle line at 384: 384 - 336 = 48 and 384 + 336 = 720.
  AddBar(bars_, film->Pool(), "line1", 48);
  AddBar(bars_, film->Pool(), "line2", 720);
  bars_.Update(0.0f);
}

// The bound handles belong to the animators in frames_, which are destroyed right after this body;
// left bound, the camera would point at freed handles.
CMovie::CMovieView::~CMovieView() { SetCameraHandles(nullptr, nullptr, nullptr); }

void CMovie::CMovieView::BindCamera(CFrame* frame) {
  if (!frame) {
    SetCameraHandles(nullptr, nullptr, nullptr);
    return;
  }
  CAnimator& animator = frame->animator;
  SetCameraHandles(AsVectorHandle(animator.GetHandle("camera.pos")), AsFloatHandle(animator.GetHandle("camera.scale")),
                   AsFloatHandle(animator.GetHandle("camera.angle")));
}

void CMovie::CMovieView::Restart() {
  finished_ = false;
  changing_ = false;
  index_ = 0;
  current_ = frames_.empty() ? nullptr : frames_.front().get();
  for (auto& frame : frames_) frame->Start();
  BindCamera(current_);
}

void CMovie::CMovieView::Draw() {
  if (changing_ || !current_) {
    changer_.Draw();
  } else {
    current_->animator.Draw();
  }
  // The bars stay at the screen's edges whatever the framing's camera does.
  const bool cameraBound = current_ && !changing_;
  // Unbinding alone does not touch the view already set up, hence SetupView after each switch.
  // During a change the camera is unbound already and there is nothing to put back.
  if (cameraBound) {
    BindCamera(nullptr);
    SetupView();
  }
  bars_.Draw();
  if (cameraBound) {
    BindCamera(current_);
    SetupView();
  }
}

void CMovie::CMovieView::Update(float dt) {
  if (changing_ || !current_) {
    changer_.Update(dt);
  } else {
    current_->animator.Update(dt);
    current_->time += dt;
  }
  TRenderDevice* device = GetRenderDevice();
  const bool deviceBusy = device && device->IsRenderingToTarget();
  // ChangeFrame renders into textures of its own, so it waits while the device is drawing to a
  // target; the clock runs on and a later update makes the change.
  if (current_ && !changing_ && !finished_ && current_->time > current_->t && !deviceBusy) ChangeFrame();
  if (changing_) {
    CAnimator::CAnim* change = changer_.GetCurrentAnimation();
    // The new framing's clock and animator stood still during the change and go on from here. With
    // no current animation in the changer, the change ends in the same update that began it.
    if (!change || !change->IsPlaying()) {
      changing_ = false;
      BindCamera(current_);
    }
  }
}

void CMovie::CMovieView::ChangeFrame() {
  BindCamera(current_);
  RenderInto("last_frame", "last");
  if (index_ + 1 < frames_.size()) {
    ++index_;
  } else if (cyclic_) {
    index_ = 0;
  } else {
    // The last framing stays current with its camera bound, and Update keeps its animator running;
    // finished_ only stops further changes until Restart.
    finished_ = true;
    return;
  }
  current_ = frames_[index_].get();
  current_->Start();
  BindCamera(current_);
  RenderInto("next_frame", "next");
  if (CVectorHandle* pos = AsVectorHandle(changer_.GetHandle("pos.h"))) pos->SetValue(TVec2(512, 384));
  if (CFloatHandle* trans = AsFloatHandle(changer_.GetHandle("next.trans"))) trans->SetValue(0.0f);
  changer_.SetAnimation("change");
  changer_.Update(kChangeHead);
  // Both pictures were rendered through their framings' cameras; a camera still bound would move
  // them a second time.
  SetCameraHandles(nullptr, nullptr, nullptr);
  changing_ = true;
}

void CMovie::CMovieView::RenderInto(const std::string& texture, const std::string& model) {
  TAssetManager* assets = GetAssetManager();
  TRenderDevice* device = GetRenderDevice();
  if (!assets) return;
  const TRect& rect = GetRect();
  TSafePointer<TTexture*> target =
      assets->CreateTexture(texture, rect.right - rect.left, rect.bottom - rect.top, TTexture::kRenderTarget);
  if (target.IsNull()) return;
  if (device && device->BeginRenderTarget(target.Get())) {
    // The tree is drawn in the middle of an update, so the current window is kept and put back
    // afterwards.
    TWindow* drawing = GetCurrentWindow();
    const bool wasChanging = changing_;
    changing_ = false;  // draw the framing itself, not the change
    DrawTree();
    changing_ = wasChanging;
    device->EndRenderTarget();
    SetCurrentWindow(drawing);
  }
  if (CHandle* picture = changer_.GetModel(model)) ShowSpritePicture(picture, target, nullptr);
}
