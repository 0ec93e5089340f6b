// The field catalogue: every row kind has its fields, each well formed, and
// docs/sorgenti.md lists every one of them (the parser's agreement with the
// catalogue is tested with the parser, in tests/compiler).
#include "sources/campi_righe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace scenario {
namespace {

TEST(CampiRighe, OgniCampoBenFormato) {
  for (const tipo_riga& t : tipi_riga) {
    SCOPED_TRACE(t.scritta);
    const std::span<const campo_riga> campi = campi_di(t.quale);
    ASSERT_FALSE(campi.empty());
    std::set<std::string_view> nomi;
    for (const campo_riga& c : campi) {
      SCOPED_TRACE(c.nome);
      EXPECT_TRUE(nomi.insert(c.nome).second);
      EXPECT_FALSE(c.breve.empty());
      EXPECT_FALSE(c.uso.empty());
      EXPECT_LE(c.minimo, c.massimo);
      EXPECT_TRUE(c.bit_memoria == 0 || c.bit_memoria == 8 || c.bit_memoria == 16 ||
                  c.bit_memoria == 32);
      // A text has no stored width; everything else has one.
      EXPECT_EQ(c.bit_memoria == 0, c.come == memorizzazione::testo);
      // The range never passes what the value is read with.
      if (c.come != memorizzazione::testo) {
        EXPECT_GE(c.minimo, minimo_di(c.letto));
        EXPECT_LE(c.massimo, massimo_di(c.letto));
      }
    }
    EXPECT_FALSE(campo_di(t.quale, campi.size()).has_value());
  }
}

TEST(CampiRighe, LeLarghezze) {
  EXPECT_EQ(bit_di(larghezza::byte8), 8);
  EXPECT_EQ(massimo_di(larghezza::byte8), 255);
  EXPECT_EQ(minimo_di(larghezza::intero16), -32768);
  EXPECT_EQ(massimo_di(larghezza::lungo32), 2147483647);
}

TEST(CampiRighe, IlRiferimentoElencaOgniCampo) {
  std::ifstream f(std::string(SCENARIO_RADICE) + "/docs/sorgenti.md");
  ASSERT_TRUE(f.good());
  std::stringstream testo;
  testo << f.rdbuf();
  const std::string doc = testo.str();
  for (const tipo_riga& t : tipi_riga) {
    for (const campo_riga& c : campi_di(t.quale)) {
      const std::string riga = "| " + std::string(c.nome) + " | `" + std::string(c.breve) + "` | ";
      EXPECT_NE(doc.find(riga), std::string::npos) << t.scritta << ": " << riga;
    }
  }
}

}  // namespace
}  // namespace scenario
