// The generators fed the built-in sources and the built-in document source
// give the default run's three documents byte for byte.
#include "documents/documenti.h"

#include <gtest/gtest.h>

#include "compila_prova.h"
#include "documents/dati_note.h"
#include "documents/dati_rallentamenti.h"
#include "documents/dati_scheda.h"

namespace scenario {
namespace {

using namespace prova;

TEST(Documenti, IGeneratoriDannoIDocumentiPredefiniti) {
  const std::string documenti = testo_documenti();
  const compilato c = compila(testo_linea(), testo_treno(), &documenti);
  EXPECT_EQ(c.testi.scheda, componi_testo(righe_scheda()));
  EXPECT_EQ(c.testi.rallentamenti, componi_testo(righe_rallentamenti()));
  EXPECT_EQ(c.testi.note, componi_testo(righe_note()));
}

}  // namespace
}  // namespace scenario
