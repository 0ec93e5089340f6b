// The journal's text: what is written reads back the same, and anything cut
// short, garbled, or naming a file outside the folder reads as nothing.
#include "driver/giornale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scenario {
namespace {

const std::vector<voce_giornale> voci = {
    {"L_linea.dat", "L_linea.dat.abcdefgh.nuovo", "L_linea.dat.12345678.vecchio",
     custodia::collegata},
    {"L_T.sim", "L_T.sim.zzzzzzzz.nuovo", "", custodia::nessuna},
    // Any byte but a separator may be in a name, a line end included.
    {"a\nb c 9", "a\nb c 9.00000000.nuovo", "a\nb c 9.11111111.vecchio", custodia::riservata},
};

TEST(Giornale, QuelloCheSiScriveSiRilegge) {
  EXPECT_EQ(leggi_giornale(componi_giornale(voci)), voci);
}

TEST(Giornale, UnGiornaleTroncatoNonSiLegge) {
  // Whatever a kill cut, at every byte: never a partial list.
  const std::string intero = componi_giornale(voci);
  for (size_t n = 0; n < intero.size(); ++n)
    EXPECT_FALSE(leggi_giornale(intero.substr(0, n))) << "cut at " << n;
}

TEST(Giornale, NomiFuoriDallaCartellaEVociMalformateSonoRifiutati) {
  const auto con = [](voce_giornale v) { return componi_giornale({v}); };
  const voce_giornale buona{"a", "a.00000000.nuovo", "", custodia::nessuna};
  struct caso {
    const char* perche;
    std::string testo;
  };
  const caso casi[] = {
      {"target in another folder", con({"../a", "a.00000000.nuovo", "", custodia::nessuna})},
      {"temporary in another folder", con({"a", "/tmp/x", "", custodia::nessuna})},
      {"keeper with a separator", con({"a", "a.n", "d\\e", custodia::collegata})},
      {"a drive or a stream", con({"c:a", "a.n", "", custodia::nessuna})},
      {"dot names", con({".", "..", "", custodia::nessuna})},
      {"keeper without a kind", con({"a", "a.n", "a.v", custodia::nessuna})},
      {"kind without a keeper", con({"a", "a.n", "", custodia::collegata})},
      {"unknown kind", con({"a", "a.n", "a.v", static_cast<custodia>('x')})},
      {"no members", componi_giornale({})},
      {"trailing bytes", con(buona) + "x"},
      {"another header", "compila_scenario giornale 2\n" + con(buona).substr(28)},
      {"a length beyond the text", "compila_scenario giornale 1\n1:1\n999:a\n"},
      {"a length not a number", "compila_scenario giornale 1\n1:1\n-1:a\n"},
  };
  for (const caso& c : casi) EXPECT_FALSE(leggi_giornale(c.testo)) << c.perche;
  EXPECT_TRUE(leggi_giornale(con(buona)));
}

}  // namespace
}  // namespace scenario
