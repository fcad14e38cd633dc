#pragma once
// The simulation step of a particle system: ages, moves, colours and kills the live
// records, then refills dead ones through the creator until "emission" particles are
// alive. Emission is a population, not a rate: how fast dead records come back is the
// creator's delay.

class IParticleSystem;

template <class R, class Creator, class UpdateObject>
class ParticleUpdater {
 public:
  explicit ParticleUpdater(IParticleSystem* system) : creator(system) {}
  virtual ~ParticleUpdater() = default;

  void Step(float dt, R* records, int count) {
    recordCount = count;
    int live = 0;
    for (int i = 0; i < count; ++i) {
      R& p = records[i];
      if (p.dead) continue;
      p.age += dt;
      if (p.lifetime < p.age) {
        p.dead = true;
        continue;
      }
      update.Apply(p, dt);  // may kill it; it still counts in this step
      ++live;
    }
    // New particles are not updated in the step that creates them.
    if (emission > static_cast<float>(live)) {
      for (int i = 0; i < count; ++i) {
        R& p = records[i];
        if (!p.dead) continue;
        if (!(emission > static_cast<float>(live) && live < recordCount)) break;
        if (creator.Create(p, dt)) ++live;
      }
    }
    alive = live;
  }

  Creator creator;
  UpdateObject update;
  int recordCount = 0;
  float emission = 0.0f;  // particles to keep alive
  int alive = 0;          // particles alive after the last step
};
