#pragma once
// Registers the sprite model family with the model factory.

void RegisterSpriteModels();
