#pragma once

#include <string>

// Decimal text of value: a minus sign when negative, no leading zeros, no plus sign.
std::string IntToString(int value);
