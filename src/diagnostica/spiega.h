// explain ID: an id's message, level, longer explanation and a wrong and a
// right example, like a compiler's --explain.
#pragma once

#include <string>
#include <string_view>

namespace scenario {

// The explanation; empty for an id the catalogue does not hold.
std::string spiegazione_id(std::string_view id);

// Every id with its level and message, one a line, for whoever asked for an unknown one.
std::string elenco_id();

}  // namespace scenario
