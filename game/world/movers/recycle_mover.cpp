#include "game/world/movers/recycle_mover.h"

#include <algorithm>
#include <cmath>

#include "anim/particles/particle_models.h"
#include "engine/assets/texture.h"
#include "engine/math/float_math.h"
#include "game/world/effects/carried_entity.h"
#include "game/world/entity.h"
#include "game/world/script/quest_host.h"
#include "platform/runtime/random.h"

TShardGrid ShardGridFor(int32_t width, int32_t height, double cellFactor) {
  TShardGrid grid;
  int32_t nx = static_cast<int32_t>(width * cellFactor);
  int32_t ny = static_cast<int32_t>(height * cellFactor);
  if (2 * nx * ny > 1000) nx = ny = static_cast<int32_t>(std::sqrt(500.0));
  grid.records = 2 * nx * ny;
  grid.columns = std::max(nx, 2);
  grid.rows = std::max(ny, 2);
  return grid;
}

CRecycleMover2::CRecycleMover2(CEntity* entity, const std::string& file) : entity_(entity) {
  if (entity) {
    entity->CDrawableEntity::Update(0.0f);
    entity->CDrawableEntity::Update(0.0f);
  }
  quest_ = entity ? entity->GetQuest() : nullptr;
  animator_.SetTexturePool(quest_ ? quest_->GetPool() : nullptr);
  animator_.Load(file, false);
  finished_ = false;
  const TBatchImage* image = entity ? entity->GetModel() : nullptr;
  auto* shards = CastByTag<CBreakParticleSystem>(animator_.GetModel("break_part"));
  // A picture without a page texture has nothing to break.
  const bool hasTexture =
      image && image->texture.IsSet() && image->texture->GetWidth() > 0 && image->texture->GetHeight() > 0;
  const TShardGrid grid = image ? ShardGridFor(image->width, image->height, 0.125) : TShardGrid{};
  if (grid.records == 0) {
    finished_ = true;
    return;
  }
  // Without a shard model or a page texture there is nothing to break (a null model
  // was sized, the page's size of 0 divided by); the object is still recycled.
  if (shards && hasTexture) {
    CVectorHandle* part = AsVectorHandle(entity->GetModelPart("entity.pos"));
    const TVec2 p = part ? part->GetValue() : TVec2(0.0f, 0.0f);
    // Sized for the grid as it is drawn (at least 2 × 2): a thin picture's raised grid
    // outran the records, and only part of the picture broke.
    reserved_ = std::max(grid.records, 2 * grid.columns * grid.rows);
    AimShards(*shards, *image, static_cast<float>(TruncToInt(p.x) - image->width / 2),
              static_cast<float>(TruncToInt(p.y) - image->height / 2), grid, reserved_);
    gridX_ = grid.columns;
    gridY_ = grid.rows;
  }
  animator_.SetAnimation("go");

  static const char* const kGlass[] = {"break_snd_3", "break_snd_6", "break_snd_7", "break_snd_8"};
  static const char* const kOther[] = {"break_snd_2", "break_snd_4", "break_snd_5"};
  const std::string sound =
      entity->GetValue("trash_type") == "glass" ? kGlass[RandomInt(0, 4)] : kOther[RandomInt(0, 3)];
  if (CFloatHandle* state = AsFloatHandle(animator_.GetHandle(sound + ".state"))) state->SetValue(1.0f);
}

bool AimShards(CBreakParticleSystem& shards, const TBatchImage& image, float left, float top, const TShardGrid& grid,
               int32_t records) {
  // No page texture, no shards: the texture coordinates below would read null or divide
  // by a page size of 0.
  if (image.texture.IsNull() || image.texture->GetWidth() <= 0 || image.texture->GetHeight() <= 0) return false;
  BreakParticleCreator& creator = shards.GetCreator();
  creator.x = left;
  creator.y = top;
  creator.w = static_cast<float>(image.width);
  creator.h = static_cast<float>(image.height);
  const float tw = static_cast<float>(image.texture->GetWidth());
  const float th = static_cast<float>(image.texture->GetHeight());
  creator.uLeft = static_cast<float>(image.source.left) / tw;
  creator.vTop = static_cast<float>(image.source.top) / th;
  creator.uWidth = static_cast<float>(image.source.right - image.source.left) / tw;
  creator.vHeight = static_cast<float>(image.source.bottom - image.source.top) / th;
  creator.texture = image.texture;
  shards.SetMaxParticles(records);
  creator.netX = grid.columns;
  creator.netY = grid.rows;
  shards.SetTexturePointer(image.texture);
  return true;
}

CRecycleMover2::~CRecycleMover2() {
  // Finished before it could break (nothing to break): the entity, out of its view,
  // is still ours.
  DeleteIfCarried(entity_.Get());
}

void CRecycleMover2::Update(float dt) {
  // Finished at once (too small to break): the one update the list still gives must
  // not run "Recycled"; the destructor deletes the object.
  if (finished_) return;
  animator_.Update(dt);
  if (entity_.IsNull()) {
    finished_ = true;
    return;
  }
  if (animator_.HasLiveParticles()) return;
  finished_ = true;
  Recycle();
}

void CRecycleMover2::OnFinish() { Recycle(); }

void CRecycleMover2::Recycle() {
  CEntity* entity = entity_.Get();
  entity_ = nullptr;
  if (!entity) return;
  entity->CallScriptFunction("Recycled", "", true);
  delete entity;
}
