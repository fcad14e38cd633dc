#pragma once
// Money in the dialogs (results, report, statistics panel): the localised
// "money_template" with the amount in it.

#include <cstdint>
#include <string>

std::string DialogMoneyText(int64_t amount);
