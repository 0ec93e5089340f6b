// The engine: levels in the order written, errors of the register fixed,
// counts at every level, and the limit on what is kept.
#include "diagnostica/motore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace scenario {
namespace {

// Builds a diagnostic with only id and error code set. Code 0 is what the tests give the warning
// ids; 16 goes with the register error segnale-occupato.
diagnostico di(std::string_view id, int32_t codice = 0) {
  diagnostico d;
  d.id = id;
  d.codice_errore = codice;
  return d;
}

// Each case feeds level choices in command-line order to a fresh engine with limit 0, then
// registers one diagnostic. A later choice overrides an earlier one and "all" matches every id. A
// nonzero register code or an id outside the catalogue stays an error whatever the choices say.
TEST(Motore, LivelliNellOrdineScritto) {
  using a = azione_livello;
  const struct {
    const char* cosa;
    std::vector<scelta_livello> scelte;
    std::string_view id;
    int32_t codice;
    std::optional<gravita> atteso;
  } casi[] = {
      {"predefinito: avviso", {}, "avviso-sorgente", 0, gravita::avviso},
      {"-D id", {{a::nega, "avviso-sorgente"}}, "avviso-sorgente", 0, gravita::errore},
      {"-A id", {{a::permetti, "avviso-sorgente"}}, "avviso-sorgente", 0, std::nullopt},
      {"-A di un altro id",
       {{a::permetti, "lettura-dubbia"}},
       "avviso-sorgente",
       0,
       gravita::avviso},
      {"-A all poi -W id",
       {{a::permetti, "all"}, {a::avvisa, "avviso-sorgente"}},
       "avviso-sorgente",
       0,
       gravita::avviso},
      {"-W id poi -A all",
       {{a::avvisa, "avviso-sorgente"}, {a::permetti, "all"}},
       "avviso-sorgente",
       0,
       std::nullopt},
      {"-D all poi -W id",
       {{a::nega, "all"}, {a::avvisa, "lettura-dubbia"}},
       "lettura-dubbia",
       0,
       gravita::avviso},
      {"errore del registro con -A all",
       {{a::permetti, "all"}},
       "segnale-occupato",
       16,
       gravita::errore},
      {"errore del registro con -W id",
       {{a::avvisa, "segnale-occupato"}},
       "segnale-occupato",
       16,
       gravita::errore},
      {"id fuori dal catalogo", {{a::permetti, "all"}}, "id-che-non-esiste", 0, gravita::errore},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.cosa);
    motore_diagnostica m({c.scelte, 0});
    m.registra(di(c.id, c.codice));
    // A null expectation means the diagnostic was allowed: it is neither kept nor counted at any
    // level.
    if (!c.atteso) {
      EXPECT_TRUE(m.tenuti().empty());
      EXPECT_EQ(m.errori() + m.avvisi(), 0u);
      continue;
    }
    ASSERT_EQ(m.tenuti().size(), 1u);
    EXPECT_EQ(m.tenuti()[0].livello, *c.atteso);
    // con_errori holds exactly when the single kept diagnostic ended up at error level.
    EXPECT_EQ(m.con_errori(), *c.atteso == gravita::errore);
  }
}

TEST(Motore, IlLimiteTieneIPrimiEContaGliAltri) {
  // With limit 3 and lettura-dubbia denied, seven diagnostics are registered. The first three are
  // kept and 7 - 3 = 4 are reported as not shown.
  motore_diagnostica m({{{azione_livello::nega, "lettura-dubbia"}}, 3});
  for (int i = 0; i < 5; ++i) m.registra(di("avviso-sorgente"));
  m.registra(di("lettura-dubbia"));
  m.registra(di("segnale-occupato", 16));
  ASSERT_EQ(m.tenuti().size(), 3u);
  EXPECT_EQ(m.non_mostrati(), 4u);
  // Counted at their level, shown or not.
  EXPECT_EQ(m.avvisi(), 5u);
  // The two errors are the denied lettura-dubbia and the register error. avvisi_promossi counts
  // only the first, the warning raised to error.
  EXPECT_EQ(m.errori(), 2u);
  EXPECT_EQ(m.avvisi_promossi(), 1u);

  // A limit of 0 keeps everything, so all thousand warnings stay.
  motore_diagnostica senza_limite({{}, 0});
  for (int i = 0; i < 1000; ++i) senza_limite.registra(di("avviso-sorgente"));
  EXPECT_EQ(senza_limite.tenuti().size(), 1000u);
  EXPECT_EQ(senza_limite.non_mostrati(), 0u);
}

TEST(Motore, IdVerificatiConIPiuVicini) {
  EXPECT_EQ(verifica_id("all"), "");
  EXPECT_EQ(verifica_id("segnale-occupato"), "");
  // A misspelt id is refused with a suggestion taken from the nearest catalogue ids.
  EXPECT_EQ(verifica_id("segnale-ocupato"),
            "id sconosciuto: 'segnale-ocupato' (forse: segnale-occupato)");
  // What the user wrote is quoted printable.
  EXPECT_EQ(verifica_id("x\x1B[2J").rfind("id sconosciuto: 'x\\x1B[2J'", 0), 0u);
  // id_vicini gives at most three candidates, and a fragment of a known id finds at least one.
  EXPECT_TRUE(id_vicini("occupato").size() <= 3);
  EXPECT_FALSE(id_vicini("occupato").empty());
}

}  // namespace
}  // namespace scenario
