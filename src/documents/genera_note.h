// The scenario notes of any compiled scenario: the title, the author's
// paragraphs wrapped to the notes' layout (" - " before the first line of
// each, three spaces before the others, at most 78 columns; the author's own
// line breaks are kept), then the author credit and contact when given.
// Without paragraphs, a plain summary of the route and the run stands in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "documents/fatti_scenario.h"
#include "sources/sorgente_documenti.h"

namespace scenario {

inline constexpr size_t colonne_note = 78;

std::vector<std::string> note_di(const fatti_scenario& f, const sorgente_documenti& d);

// One paragraph laid out: lines separated by "\n" are kept apart, each
// broken at spaces, a word longer than a line split where the line ends.
std::vector<std::string> paragrafo_impaginato(std::string_view testo);

}  // namespace scenario
