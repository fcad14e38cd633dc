/*
 * Moves and lights the points of a cell grid. A plant's step shifts whole rows sideways by a sine
 * of the phase; a shine sweep borrows a TPlantWave for its phase, speed and amplitude and adds
 * alpha to the points under a leaning band. Neither Step touches the grid until Start has set
 * active, and a sweep needs Reset first for its amplitude.
 */
#include "anim/effects/plant_wave.h"

#include <cmath>

#include "anim/effects/cleaning_surface.h"
#include "engine/math/float_math.h"
#include "engine/sprite/cell_sprite.h"

void TPlantWave::Start(int32_t pictureHeight) {
  active = true;
  step = static_cast<float>(pictureHeight) / 250.0f;
}

void TPlantWave::Step(float dt, TCellSprite& grid) {
  if (!active) return;
  phase += speed * dt;
  const TVec2 cells = grid.GetCells();
  const auto cx = static_cast<int32_t>(cells.x), cy = static_cast<int32_t>(cells.y);
  const float rows = static_cast<float>(cy);
  for (int32_t i = 0; i <= cy; ++i) {
    const float rise = static_cast<float>(cy - i);
    // Phase is counted in rows, so one full sine spans the height. With 10 rows the squared factor
    // is 1 at row 0, 0.25 at row 5 and 0 at row 10.
    const float dx = std::sin((phase + static_cast<float>(i)) * 2 * kPi / rows) * amplitude * step * rise * rise /
                     (rows * rows);
    for (int32_t j = 0; j <= cx; ++j) grid.GetPoint(i, j)->Offset(dx, 0);
  }
}

void TShineSweep::Reset(TPlantWave& wave, TCellSprite& grid) {
  const TVec2 cells = grid.GetCells();
  for (int32_t i = 0; i <= static_cast<int32_t>(cells.y); ++i) {
    for (int32_t j = 0; j <= static_cast<int32_t>(cells.x); ++j) grid.GetPoint(i, j)->SetColours(TCleaningSurface::White(0));
  }
  wave.amplitude = 255;
  band = 4;
  rowFactor = 3;
}

void TShineSweep::Step(TPlantWave& wave, float dt, TCellSprite& grid) {
  wave.speed = 5.0f * static_cast<float>(band);
  const TVec2 cells = grid.GetCells();
  const auto cx = static_cast<int32_t>(cells.x), cy = static_cast<int32_t>(cells.y);
  // Float division: the band leans by rowFactor columns over the whole height.
  const float stepY = static_cast<float>(rowFactor) / static_cast<float>(cy);
  if (!wave.active || band <= 0) return;
  wave.phase += wave.speed * dt;
  if (wave.phase > static_cast<float>(cx + 2 * band + 1)) wave.phase = 0;
  const float b = static_cast<float>(band);
  for (int32_t i = 0; i <= cx; ++i) {
    float s = 0;
    for (int32_t j = 0; j <= cy; ++j) {
      s += stepY;
      // The light peaks where v is 0, at column phase - band + s: with phase 6, band 4 and s 1,
      // column 3.
      const float v = kPi / b * (b + (static_cast<float>(i) - wave.phase) - s);
      const float d = wave.amplitude * std::cos(v) / std::fabs(v * v * v * v + 1);
      if (d > 10) grid.GetPoint(j, i)->AddAlpha(static_cast<int32_t>(d));
    }
  }
}
