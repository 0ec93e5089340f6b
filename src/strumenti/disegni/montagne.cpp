/*
 * Turns mountain types and tunnels into the strings the drawings and the page show: a CSS class
 * and legend words for each type, the sorted distinct types present, and a tunnel label that adds
 * both lengths when the sign and the span disagree.
 */
#include "strumenti/disegni/montagne.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace scenario {

std::string classe_montagna(int tipo) {
  // Types 1 to 3 get their own class; zero, negative and larger types all share "tipo_altro".
  return "montagna " + (tipo >= 1 && tipo <= 3 ? "tipo_" + std::to_string(tipo) : "tipo_altro");
}

std::string nome_tipo_montagna(int tipo) {
  if (tipo == 3) return "tipo 3 (< 150 m)";
  return "tipo " + std::to_string(tipo);
}

std::vector<int> tipi_montagna(const std::vector<montagna_linea>& m) {
  std::vector<int> r;
  for (const montagna_linea& t : m) r.push_back(t.tipo);
  std::sort(r.begin(), r.end());
  r.erase(std::unique(r.begin(), r.end()), r.end());
  return r;
}

std::string nome_galleria(const tratto_linea& g) {
  if (!g.discorde()) return g.nome;
  const auto metri = [](double x) {
    // The value is rounded to the nearest whole metre before printing, so 999.6 is shown as "1000
    // m".
    return std::to_string(static_cast<int64_t>(std::nearbyint(x))) + " m";
  };
  return g.nome + (g.nome.empty() ? "(" : " (") + "cartello " + metri(*g.lunghezza_cartello) +
         ", tratto " + metri(g.a - g.da) + ")";
}

}  // namespace scenario
