// The place words: where each kind of row's position lands, and how every
// tool says it, as a table of cases (the ties of R going to the even cell).
#include "compiler/luogo_cella.h"

#include <gtest/gtest.h>

namespace scenario {
namespace {

// Checks, for each use of a cell (oggetto, profilo, codice), the cell a position falls in, the
// metres that cell stands for and the sentence describing it. For objects the cell is position/50
// + 1, and for profiles and codes it is position/50, each rounded with halves going to the even
// cell. For example, 2025 m is object cell 42 (from 41.5) but profile cell 40 (from 40.5).
TEST(LuogoCella, OgniUsoLaSuaCellaELeSueParole) {
  const struct {
    uso_cella uso;
    int64_t posizione;
    int64_t cella;
    int64_t metri;
    const char* parole;
  } casi[] = {
      {uso_cella::oggetto, 2000, 41, 2000, "posizione 2000 m, nella cella 41 (oggetto a 2000 m)"},
      {uso_cella::oggetto, 2020, 41, 2000, "posizione 2020 m, nella cella 41 (oggetto a 2000 m)"},
      {uso_cella::oggetto, 2025, 42, 2050, "posizione 2025 m, nella cella 42 (oggetto a 2050 m)"},
      {uso_cella::oggetto, 1975, 40, 1950, "posizione 1975 m, nella cella 40 (oggetto a 1950 m)"},
      {uso_cella::oggetto, 0, 1, 0, "posizione 0 m, nella cella 1 (oggetto a 0 m)"},
      {uso_cella::oggetto, -30, 0, -50, "posizione -30 m, nella cella 0 (oggetto a -50 m)"},
      {uso_cella::profilo, 2000, 40, 2000,
       "posizione 2000 m, nella cella 40 (profili da 2000 a 2050 m)"},
      {uso_cella::profilo, 2025, 40, 2000,
       "posizione 2025 m, nella cella 40 (profili da 2000 a 2050 m)"},
      {uso_cella::profilo, 2075, 42, 2100,
       "posizione 2075 m, nella cella 42 (profili da 2100 a 2150 m)"},
      {uso_cella::codice, 5020, 100, 5000,
       "posizione 5020 m, nella cella 100 (punto a 5000 m, letto come oggetto a 4950 m)"},
  };
  // Each row is checked three ways, and the first two checks print the expected sentence so that a
  // failure names its row.
  for (const auto& c : casi) {
    EXPECT_EQ(cella_per(c.uso, c.posizione), c.cella) << c.parole;
    EXPECT_EQ(metri_per(c.uso, c.posizione), c.metri) << c.parole;
    EXPECT_EQ(parole_posizione(c.uso, c.posizione), c.parole);
  }
  // Shows both readings of one index: object cell 41 is 2000 m, while profile cell 41 covers 2050
  // to 2100 m, so the two uses are offset by one cell.
  EXPECT_EQ(parole_cella(41), "cella 41 (oggetto a 2000 m, profili da 2050 a 2100 m)");
  EXPECT_EQ(parole_oggetto(215), "cella 215 (oggetto a 10700 m)");
  // uso_di picks the use from the row kind, and that use then decides which of the rules above
  // places the row.
  EXPECT_EQ(uso_di(riga::pendenza), uso_cella::profilo);
  EXPECT_EQ(uso_di(riga::montagna), uso_cella::profilo);
  EXPECT_EQ(uso_di(riga::segnale), uso_cella::oggetto);
  EXPECT_EQ(uso_di(riga::abbattimento), uso_cella::codice);
}

}  // namespace
}  // namespace scenario
