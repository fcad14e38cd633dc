#pragma once
// Money amounts in localised texts: a template such as "$#d" marks where the amount
// goes. Every "#" is a "%", and an integer directive ("#d", "#5d", "#05d", "#x", ...)
// takes the amount as printf would; "##" is a "%". Every money text is made here, so a
// translated template is never a printf format: a mark that is no integer directive
// ("#s", "#n", "#f", "#*d", a trailing "#") comes out as it stands, and a second
// directive takes the same amount, where a format read missing arguments or wrote memory.

#include <cstdint>
#include <string>

// The template with each integer directive replaced by the amount.
std::string FormatMoneyText(const std::string& templateText, int64_t amount);
