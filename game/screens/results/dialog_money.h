#pragma once
// Money in the dialogs (results, report, statistics panel): the localised
// "money_template" with the amount in it, never used as a printf format: a "%s" in a
// translation read from nowhere.

#include <cstdint>
#include <string>

std::string DialogMoneyText(int64_t amount);
