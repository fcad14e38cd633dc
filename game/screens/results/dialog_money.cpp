/*
 * Formats a 64-bit amount through the localised template, looked up on every call.
 */
#include "game/screens/results/dialog_money.h"

#include "engine/app/application.h"
#include "engine/strings/money_text.h"

std::string DialogMoneyText(int64_t amount) { return FormatMoneyText(Localize("money_template"), amount); }
