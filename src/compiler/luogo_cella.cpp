/*
 * Turns a source row's position in metres into a grid cell, by how the row uses the cell (profile,
 * object or code), and words for that cell in diagnostics. Object rows land one cell further than
 * profile rows at the same position.
 */
#include "compiler/luogo_cella.h"

#include <cmath>

#include "compiler/misure_griglia.h"

namespace scenario {

namespace {

std::string m(int64_t metri) { return std::to_string(metri) + " m"; }

std::string profili(int64_t c) {
  return "profili da " + std::to_string(metri_profilo(c)) + " a " + m(metri_profilo(c + 1));
}

}  // namespace

// Gradient, speed, adherence and mountain rows set profile values, abbattimento sets a code, and
// every other row places an object.
uso_cella uso_di(riga r) {
  switch (r) {
    case riga::pendenza:
    case riga::velocita:
    case riga::aderenza:
    case riga::montagna:
      return uso_cella::profilo;
    case riga::abbattimento:
      return uso_cella::codice;
    default:
      return uso_cella::oggetto;
  }
}

int64_t cella_per(uso_cella uso, int64_t posizione) {
  // The plain quotient for profiles and codes, plus one for objects; nearbyint rounds halves to
  // even under the default rounding mode.
  const double q = static_cast<double>(posizione) / metri_cella;
  return static_cast<int64_t>(std::nearbyint(uso == uso_cella::oggetto ? q + 1.0 : q));
}

// Snaps a position to where its chosen cell actually begins.
int64_t metri_per(uso_cella uso, int64_t posizione) {
  const int64_t c = cella_per(uso, posizione);
  return uso == uso_cella::oggetto ? metri_oggetto(c) : metri_profilo(c);
}

std::string parole_cella(int64_t cella) {
  return "cella " + std::to_string(cella) + " (oggetto a " + m(metri_oggetto(cella)) + ", " +
         profili(cella) + ")";
}

std::string parole_oggetto(int64_t cella) {
  return "cella " + std::to_string(cella) + " (oggetto a " + m(metri_oggetto(cella)) + ")";
}

std::string dove_cade(uso_cella uso, int64_t posizione) {
  const int64_t c = cella_per(uso, posizione);
  // A code row is given both as a profile point and as the object that its cell number reads as.
  const std::string dove =
      uso == uso_cella::profilo ? profili(c)
      : uso == uso_cella::oggetto
          ? "oggetto a " + m(metri_oggetto(c))
          : "punto a " + m(metri_profilo(c)) + ", letto come oggetto a " + m(metri_oggetto(c));
  return "nella cella " + std::to_string(c) + " (" + dove + ")";
}

std::string parole_posizione(uso_cella uso, int64_t posizione) {
  return "posizione " + m(posizione) + ", " + dove_cade(uso, posizione);
}

}  // namespace scenario
