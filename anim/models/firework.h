#pragma once
// Fireworks: bursts of particle bullets fired from random points of a spawn rectangle.
// Each bullet has an animator of its own, loaded from an animation file holding a
// particle system named "firework_bullet_loop"; the bullet moves that system's
// emitter along a slowing, falling path and shrinks and stops its emission once it is
// slow. The firework waits for its "state" handle to be 1, then fires burst after
// burst, each once the previous one has burnt out and a delay has passed. Created by
// the model factory for "firework".

#include <list>
#include <memory>
#include <string>

#include "anim/core/anim_model.h"
#include "anim/core/animator.h"
#include "engine/math/vec.h"
#include "engine/sound/play_sound.h"

class CFirework;
class TTexturePool;

class CBullet {
 public:
  // Loads the animation file into a new animator of its own and fires from (x, y).
  CBullet(CFirework* owner, const std::string& name, TTexturePool* pool, float x, float y);
  virtual ~CBullet();
  CBullet(const CBullet&) = delete;
  CBullet& operator=(const CBullet&) = delete;

  // Starts a new flight from (px, py) in a random direction.
  void Fire(float px, float py);
  // Moves the emitter of the particle system.
  void SetPosition(float px, float py);
  // One flight step: the position advances by the speed per call, whatever dt is.
  void Move(float dt);
  void Update(float dt);

  CAnimator& Animator() { return *animator_; }

  float x = 0.0f, y = 0.0f;
  float dirX = 0.0f, dirY = 0.0f;
  float speed = 0.0f;
  float startSpeed = 0.0f;
  float gravity = 0.0f;
  float deceleration = 0.0f;
  float emission = 0.0f;  // the particle system's emission after loading
  float size = 0.0f;      // its "csize.x" after loading

 private:
  void SetLoopValue(const char* path, float value);
  float GetLoopValue(const char* path) const;

  CFirework* owner_;
  std::string name_;
  std::unique_ptr<CAnimator> animator_;
};

class CFirework : public CAnimModel {
 public:
  struct TRectangle {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  };

  CFirework(CAnimator* owner, std::string name);
  ~CFirework() override;

  void Load(TXmlNode& node) override;
  void Update(float dt) override;
  void Draw() override;

  // A random point of the spawn rectangle, moved onto an edge of the exclude rectangle
  // when it falls inside it.
  TVec2 PickSpawnPoint();
  void LaunchFirstCharge();
  void FireNextCharge();

  const std::list<std::unique_ptr<CBullet>>& Bullets() const { return bullets_; }
  bool InFlight() const { return inFlight_; }
  bool Started() const { return started_; }
  int32_t Charges() const { return charges_; }
  float Time() const { return time_; }

  CFloatHandle state{"state"};

  // Read by the bullets.
  float deceleration = 0.0f;
  float fadeSpeed = 0.0f;
  float velocity = 0.0f;
  float gravity = 0.0f;

 private:
  // Plays the burst sound; a sound the previous burst left playing is stopped.
  void PlayBurstSound();

  bool inFlight_ = false;
  bool started_ = false;
  std::string soundName_;
  std::unique_ptr<TSoundHandle> sound_;  // the last burst's sound
  std::list<std::unique_ptr<CBullet>> bullets_;
  TRectangle spawn_;
  TRectangle exclude_;
  std::string scriptName_;
  int32_t bulletCount_ = 0;
  float time_ = 0.0f;
  float explodeDelay_ = 0.0f;
  int32_t charges_ = 0;
};
