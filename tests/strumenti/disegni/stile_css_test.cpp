// The text styles the drawings read from their style sheets: the size and the
// weight a rule states, whatever else it holds, and a refusal when the class
// is missing or states no size in px (which stops the build for the sheets
// the program carries).
#include "strumenti/disegni/stile_css.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace scenario {
namespace {

constexpr std::string_view foglio =
    "text { font-family: DejaVu Sans; fill: #222; }\n"
    ".titolo { font-size: 18px; font-weight: bold; }\n"
    ".nome { font-size: 11px; paint-order: stroke; }\n"
    ".nome_lungo { font-size: 9.5px; fill: #c0392b; font-weight: bold; stroke: white; }\n"
    ".cornice { fill: none; stroke: #888; }\n"
    ".senza_unita { font-size: 12; }\n"
    ".vuota { font-size: 0px; }\n";

TEST(StileCss, DimensioneEPesoDallaRegola) {
  const struct {
    const char* classe;
    double corpo;
    bool grassetto;
  } casi[] = {
      {"titolo", 18, true},
      {"nome", 11, false},  // not taken for "nome_lungo", which starts alike
      {"nome_lungo", 9.5, true},
  };
  for (const auto& c : casi) {
    const stile_testo s = stile_da_css(foglio, c.classe);
    EXPECT_EQ(s.corpo, c.corpo) << c.classe;
    EXPECT_EQ(s.grassetto, c.grassetto) << c.classe;
  }
}

TEST(StileCss, RegolaMancanteOSenzaDimensioneRifiutata) {
  for (const char* classe : {"assente", "cornice", "senza_unita", "vuota", "text", "titol"}) {
    EXPECT_THROW(stile_da_css(foglio, classe), std::invalid_argument) << classe;
  }
  EXPECT_THROW(stile_da_css(".aperta { font-size: 10px;", "aperta"), std::invalid_argument);
}

}  // namespace
}  // namespace scenario
