#pragma once
// Money amounts in localised texts: a template such as "$#d" marks where the amount
// goes. Every money text is made here, so a translated template is only ever text: no
// other mark is read, and "%" or "#s" come out as they stand.

#include <cstdint>
#include <string>

// The template with each "#d" replaced by the amount in decimal.
std::string FormatMoneyText(const std::string& templateText, int64_t amount);
