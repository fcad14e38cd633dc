/*
 * Runs a firework as a small state machine over started_, inFlight_ and time_. Update builds the
 * bullets once, at the first burst, and later bursts fire the same bullets again after all their
 * particles have died and the delay has passed. Each bullet steers a private animator by writing
 * handle values by path, then updates it. Load must come before the first burst, because bullets
 * copy their flight settings from the firework when fired.
 */
#include "anim/models/firework.h"

#include <limits>

#include "anim/core/animator.h"
#include "anim/core/model_factory.h"
#include "engine/util/content_range.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "platform/runtime/random.h"

namespace {

// Every burst counts one charge off; the count stops at the lowest int instead of
// overflowing (only the first burst reads it, so any count but 0 keeps firing).
void CountOffCharge(int32_t& charges) {
  if (charges > std::numeric_limits<int32_t>::min()) --charges;
}

void ReadRectangle(const TXmlNode& node, CFirework::TRectangle& rect) {
  rect.x = FloatAttribute(node, "x");
  rect.y = FloatAttribute(node, "y");
  rect.w = FloatAttribute(node, "w");
  rect.h = FloatAttribute(node, "h");
}

}  // namespace

// ---- bullets ----

CBullet::CBullet(CFirework* owner, const std::string& name, TTexturePool* pool, float startX, float startY)
    : owner_(owner), name_(name), animator_(std::make_unique<CAnimator>()) {
  animator_->SetTexturePool(pool);
  animator_->Load(name, false);
  // Both values must be read before Fire, which writes them back on each launch; by then a
  // previous flight may have overwritten them.
  emission = GetLoopValue("firework_bullet_loop.emission");
  size = GetLoopValue("firework_bullet_loop.csize.x");
  SetLoopValue("firework_bullet_loop.first_init", 1.0f);
  Fire(startX, startY);
}

CBullet::~CBullet() = default;

float CBullet::GetLoopValue(const char* path) const { return animator_->GetHandleFloat(path); }

// A path that yields no float handle is skipped silently.
void CBullet::SetLoopValue(const char* path, float value) {
  if (CFloatHandle* handle = AsFloatHandle(animator_->GetHandle(path))) handle->SetValue(value);
}

void CBullet::Fire(float px, float py) {
  x = px;
  y = py;
  SetPosition(px, py);
  dirX = 1.0f - 2.0f * RandomUnit();
  dirY = 1.0f - 2.0f * RandomUnit();
  // The unit direction is scaled by a random signed factor, so bullets of one burst travel at
  // different rates. A draw of 0.75 gives -0.5, turning (0.6, 0.8) into (-0.3, -0.4).
  const float factor = 1.0f - 2.0f * RandomUnit();
  TVec2 direction(dirX, dirY);
  Vec2Normalize(direction);
  dirX = direction.x * factor;
  dirY = direction.y * factor;
  SetLoopValue("firework_bullet_loop.cangle", 6.0f * RandomUnit());
  // Undoes the shrinking and the stopped emission that Update left at the end of the last flight.
  SetLoopValue("firework_bullet_loop.csize.x", size);
  SetLoopValue("firework_bullet_loop.csize.y", size);
  SetLoopValue("firework_bullet_loop.emission", emission);
  SetLoopValue("firework_bullet_loop.first_init", 1.0f);
  // These are copies for this flight: changing them on the firework affects the next launch only,
  // while fadeSpeed is read live in Update.
  speed = owner_->velocity;
  startSpeed = owner_->velocity;
  deceleration = owner_->deceleration;
  gravity = owner_->gravity;
}

void CBullet::SetPosition(float px, float py) {
  SetLoopValue("firework_bullet_loop.cpos.x", px);
  SetLoopValue("firework_bullet_loop.cpos.y", py);
}

// The step uses the speed from before this call's slowdown. The fall grows as speed is lost: with
// start speed 10, speed 5 and gravity 2, y gains an extra 1.
void CBullet::Move(float dt) {
  x += speed * dirX;
  y += speed * dirY;
  // A bullet without a start speed never moves, and its fall would be 0 / 0.
  if (startSpeed != 0.0f) y += (1.0f - speed / startSpeed) * gravity;
  // Only the slowdown depends on dt: speed 10 with deceleration 1 and dt 0.5 becomes about 6.67,
  // and dt 0 leaves it unchanged.
  speed = speed / (deceleration * dt + 1.0f);
  SetPosition(x, y);
}

void CBullet::Update(float dt) {
  Move(dt);
  const float fade = owner_->fadeSpeed;
  if (fade > speed) {
    SetLoopValue("firework_bullet_loop.emission", 0.0f);
    // Size falls in proportion to speed, starting from full size at the fade speed: fade 4, speed
    // 1 and size 20 give 5.
    const float shrunk = speed * size / fade;
    SetLoopValue("firework_bullet_loop.csize.x", shrunk);
    SetLoopValue("firework_bullet_loop.csize.y", shrunk);
  }
  animator_->Update(dt);
}

// ---- the firework ----

CFirework::CFirework(CAnimator* owner, std::string name) : CAnimModel(owner, name) {
  state.SetValue(0.0f);
  AddChild(&state);
}

CFirework::~CFirework() = default;

void CFirework::Load(TXmlNode& node) {
  const std::string file = GetOwner() ? GetOwner()->GetFileName() : std::string("(no file)");
  const std::string element = "model " + GetName();
  charges_ = IntAttribute(node, "count_charges");
  gravity = FloatAttribute(node, "gravity");
  explodeDelay_ = FloatAttribute(node, "explode_delay");
  soundName_ = node.GetAttribute("sound_name");
  for (TXmlNode& child : ChildElements(node)) {
    if (child.IsName("BULLET")) {
      scriptName_ = child.GetAttribute("script_name");
      // Each bullet is an animator of its own: a damaged count would build millions.
      bulletCount_ = ClampedIntAttribute(child, "count", 0, kMaxContentCount, file, element + " BULLET");
      deceleration = FloatAttribute(child, "deceleration");
      velocity = FloatAttribute(child, "velocity");
      fadeSpeed = FloatAttribute(child, "fade_speed");
    } else if (child.IsName("SPAWN_RECT")) {
      ReadRectangle(child, spawn_);
    } else if (child.IsName("SPAWN_EXCLUDE_RECT")) {
      // Without this element the rectangle has no area, and the strict comparisons in
      // PickSpawnPoint then exclude nothing.
      ReadRectangle(child, exclude_);
    }
  }
}

TVec2 CFirework::PickSpawnPoint() {
  const float x = spawn_.x + spawn_.w * RandomUnit();
  const float y = spawn_.y + spawn_.h * RandomUnit();
  TVec2 point(x, y);
  const TRectangle& e = exclude_;
  if (e.x < x && x < e.x + e.w && e.y < y && y < e.y + e.h) {
    // Onto an edge: each later test compares with the left edge's distance only, and
    // a later move replaces an earlier one.
    const float d = x - e.x;
    point = TVec2(e.x, y);
    if (d > e.x + e.w - x) point = TVec2(e.x + e.w, y);
    if (d > y - e.y) point = TVec2(x, e.y);
    if (d > e.y + e.h - y) point = TVec2(x, e.y + e.h);
  }
  return point;
}

// With no charges it builds no bullets, yet Update still marks the firework as started, so this is
// not tried again.
void CFirework::LaunchFirstCharge() {
  if (charges_ == 0) return;
  const TVec2 point = PickSpawnPoint();
  PlayBurstSound();
  TTexturePool* pool = GetOwner() != nullptr ? GetOwner()->GetTexturePool() : nullptr;
  for (int32_t i = 0; i < bulletCount_; ++i) {
    bullets_.push_back(std::make_unique<CBullet>(this, scriptName_, pool, point.x, point.y));
  }
  CountOffCharge(charges_);
}

void CFirework::FireNextCharge() {
  // A firework whose first burst made no bullets (no charges, or none asked for) has
  // nothing to fire; it stays silent instead of sounding empty bursts for ever.
  if (bullets_.empty()) return;
  PlayBurstSound();
  const TVec2 point = PickSpawnPoint();
  for (auto& bullet : bullets_) {
    bullet->Fire(point.x, point.y);
    // Even with dt 0 this moves the bullet one full step, and Update moves it again in the same
    // call.
    bullet->Update(0.0f);
  }
  CountOffCharge(charges_);
  inFlight_ = true;
}

void CFirework::PlayBurstSound() {
  sound_.reset();  // stops the previous burst's sound if it still plays
  if (!soundName_.empty()) sound_ = PlayOneShotSound(soundName_);
}

void CFirework::Update(float dt) {
  // The state handle matters only for the first burst; clearing it later does not stop the
  // firework. time_ also runs while state is not 1, so that wait counts towards the delay.
  if (!inFlight_ && state.GetValue() == 1.0f && !started_ && explodeDelay_ < time_) {
    LaunchFirstCharge();
    inFlight_ = true;
    started_ = true;
  }
  // The first launch tests time_ before this addition, later bursts after it. With delay 1 and dt
  // 0.5 the first burst comes on the fourth call at the earliest, later ones on the third call
  // after burning out.
  time_ += dt;
  if (started_ && !inFlight_ && explodeDelay_ < time_) FireNextCharge();
  if (started_ && inFlight_) {
    for (auto& bullet : bullets_) bullet->Update(dt);
  }
  if (inFlight_) {
    bool live = false;
    for (auto& bullet : bullets_) live = live || bullet->Animator().HasLiveParticles();
    if (!live) {
      // Restarting time_ here makes the delay count from the moment the burst burnt out. With no
      // bullets the flight ends in the same call that began it.
      inFlight_ = false;
      time_ = 0.0f;
    }
  }
}

// Bullets are drawn between bursts too; before the first launch the list is empty.
void CFirework::Draw() {
  for (auto& bullet : bullets_) bullet->Animator().Draw();
}
