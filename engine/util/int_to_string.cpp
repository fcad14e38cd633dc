/*
 * Turns an int into decimal text by way of std::to_string.
 */
#include "engine/util/int_to_string.h"

std::string IntToString(int value) { return std::to_string(value); }
