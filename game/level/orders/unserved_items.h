#pragma once
// Planning keeps every open card servable: the type plan of an order runs when the order
// opens, so an ingredient that two open cards need could go to the first and never come
// back for the second, which then waited for ever. Every frame of the day, an open card's
// item that no visible place serves any more gets its type plan again.

class COrderManager;

// The type plan (COrderManager::PlanIngredient) again for each item of the cards in
// state 1 or 2 that is neither done nor on its way and that no visible place of any of
// its types serves; the places it plans are shown.
void PlanUnservedItems(COrderManager& manager);
