#pragma once
// Registers the text, sound, camera and talk bubble models with the model factory.

void RegisterTextSoundCameraModels();
