#pragma once
// An entity in flight belongs to the effect that carries it: in no view list and not
// in the hand. An effect deleted before it handed its entity over deletes it.

class CEntity;

// The entity is in its view's list or in the hand.
bool IsInScene(const CEntity* entity);
// Deletes the entity unless it is in the scene; null does nothing.
void DeleteIfCarried(CEntity* entity);
