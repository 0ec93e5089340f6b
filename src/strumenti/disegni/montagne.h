// The terrain spans and tunnels as both drawings and the page name them:
// each mountain type its class and its words for the legend, and a tunnel
// its label, which says both lengths where the sign and the span disagree.
#pragma once

#include <string>
#include <vector>

#include "strumenti/letture/elementi.h"

namespace scenario {

// "montagna tipo_2"; a type above 3 (no compile stores one) "montagna tipo_altro".
std::string classe_montagna(int tipo);
// "tipo 1", ..., "tipo 3 (< 150 m)" (the 150 m rule's), "tipo 7".
std::string nome_tipo_montagna(int tipo);
// The kinds present, each once, in increasing order.
std::vector<int> tipi_montagna(const std::vector<montagna_linea>& m);
// The tunnel's name (Windows-1252 like the sign's text); where its sign's
// length and its span's differ by more than a cell, both follow it:
// "COLMA (cartello 999 m, tratto 3200 m)".
std::string nome_galleria(const tratto_linea& g);

}  // namespace scenario
