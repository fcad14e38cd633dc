#pragma once
// The table's pick-up kinds by type name.

#include <string>

// The bonuses a place can offer: "pen", "magn", "kompas", "spectacles", "candy",
// "kandy", "prize", "prezik".
bool IsBonusName(const std::string& name);
// The bonuses and the coins a click takes ("money1", "money2", "money3", "dol", "coint").
bool IsPickupName(const std::string& name);
