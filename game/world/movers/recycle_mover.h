#pragma once
// An entity bursting into a grid of shards (one per 8 × 8 pixels, two triangles each,
// at most 22 × 22), with a breaking sound; when the shards are gone the entity runs
// "Recycled" and is deleted. The entity belongs to the mover from the start.

#include <string>

#include "anim/core/animator.h"
#include "engine/safe/safe_pointer.h"
#include "game/world/effects/base_effect.h"

class CBreakParticleSystem;
class CEntity;
class CQuestHost;
class TBatchImage;

class CRecycleMover2 : public CBaseEffect {
 public:
  KV_CLASS_TAG(CRecycleMover2, CBaseEffect)

  CRecycleMover2(CEntity* entity, const std::string& file);
  // An entity it never broke is deleted without its hook.
  ~CRecycleMover2() override;

  void Draw() override {
    if (!finished_) animator_.Draw();
  }
  void Update(float dt) override;
  void OnFinish() override;

  CAnimator& GetAnimator() { return animator_; }
  int32_t GetGridX() const { return gridX_; }
  int32_t GetGridY() const { return gridY_; }
  int32_t GetReserved() const { return reserved_; }

 private:
  // "Recycled", then the entity is deleted; once.
  void Recycle();

  TSafePointer<CEntity*> entity_;
  CQuestHost* quest_ = nullptr;
  CAnimator animator_;
  int32_t gridX_ = 0, gridY_ = 0, reserved_ = 0;
};

// The shard grid of a picture: cells of `cell` pixels, the count capped at 1000 records
// (22 × 22 then); records are 2 × cells. The grid itself is at least 2 × 2.
struct TShardGrid {
  int32_t columns = 0, rows = 0, records = 0;
};
TShardGrid ShardGridFor(int32_t width, int32_t height, double cellFactor);

// Points the break system at the picture: its page texture and source part, its place
// on the screen (top-left corner), the grid, and `records` records. False (nothing set)
// for a picture without a page texture.
bool AimShards(CBreakParticleSystem& shards, const TBatchImage& image, float left, float top, const TShardGrid& grid,
               int32_t records);
