/*
 * Fills the model registry, partly with entries made here and partly through the family
 * registration functions it calls. It runs during the registry's first access, so the
 * registrations here re-enter a registry already marked as filled.
 */
#include "anim/core/handle.h"
#include "anim/core/model_factory.h"
#include "anim/mesh/dynamic_object.h"
#include "anim/models/common_handle.h"
#include "anim/models/firework.h"
#include "anim/models/fog.h"
#include "anim/models/scenery_keywords.h"
#include "anim/models/sprite_model_keywords.h"
#include "anim/models/text_model_keywords.h"
#include "anim/particles/particle_models.h"

void RegisterBuiltinModels() {
  // The constructors of these two take only a name, so MakeModel, which also passes the owner,
  // does not fit.
  RegisterModelKeyword("float", [](CAnimator*, const std::string& name) -> CHandle* { return new CFloatAnimModel(name); });
  RegisterModelKeyword("vector", [](CAnimator*, const std::string& name) -> CHandle* { return new CVectorAnimModel(name); });
  // Input fields are built by their screens, never by a file.
  RegisterModelKeyword("input_text", nullptr);
  RegisterCombinatorModels();
  RegisterMeshModels();
  RegisterModelKeyword("firework", MakeModel<CFirework>);
  RegisterModelKeyword("fog", MakeModel<CFog>);
  RegisterParticleModels();
  RegisterTextSoundCameraModels();
  RegisterSpriteModels();
  RegisterSceneryModels();
}
