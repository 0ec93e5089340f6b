// export: the two built-in sources exactly as the default run writes them,
// and the built-in document source; an author's sources already there are
// kept unless replacing is asked for.
#include "strumenti/esporta.h"

#include <gtest/gtest.h>

#include <sstream>

#include "sources/dati_documenti.h"
#include "strumenti/predefinito_prova.h"

namespace scenario {
namespace {

// What export writes: the built-in sources and document source.
disco_memoria esportati() {
  // Exercises export against an in-memory disk: the expected result is the built-in sources plus
  // the document source made by dati_documenti, which must report ok. Files already present stop
  // export without force, with one line per file and the disk left untouched. With force, those
  // files are replaced. A write failure is reported with the name carried by the failed result.
  disco_memoria d;
  prova::metti_sorgenti_predefinite(d);
  const nomi_file n = prova::nomi_predefiniti();
  EXPECT_TRUE(dati_documenti(d, n.nome_linea, n.nome_treno).ok);
  return d;
}

// A disk whose every write fails with a name prefixed "pieno/", so the test can tell that the
// reported name comes from the failure itself.
class disco_pieno : public disco_memoria {
 public:
  esito_io deposita(const std::string& nome, std::string_view) override {
    return esito_io::fallito("pieno/" + nome, "No space left on device");
  }
};

TEST(Esporta, ScriveISorgentiComeLaRunPredefinita) {
  disco_memoria d;
  std::ostringstream err;
  // An empty prefix and an empty disk: nothing is printed on success.
  EXPECT_EQ(esporta(d, false, "", err), esito_strumento::fatto);
  EXPECT_EQ(d.file, esportati().file);
  EXPECT_EQ(err.str(), "");
}

TEST(Esporta, NonSostituisceISorgentiDiUnAutoreSenzaForce) {
  const nomi_file n = prova::nomi_predefiniti();
  // presenti are the files placed before export; messaggi is the exact expected report.
  struct caso {
    const char* nome;
    std::vector<std::string> presenti;
    std::string messaggi;
  };
  const std::vector<caso> casi = {
      {"la linea",
       {n.sorgente_linea()},
       "compila_scenario: mia/" + n.sorgente_linea() + " esiste gia' (--force per sostituirlo)\n"},
      {"entrambi",
       {n.sorgente_linea(), n.sorgente_treno()},
       "compila_scenario: mia/" + n.sorgente_linea() + " esiste gia' (--force per sostituirlo)\n" +
           "compila_scenario: mia/" + n.sorgente_treno() +
           " esiste gia' (--force per sostituirlo)\n"},
      {"la sorgente dei documenti",
       {n.sorgente_documenti()},
       "compila_scenario: mia/" + n.sorgente_documenti() +
           " esiste gia' (--force per sostituirlo)\n"},
  };
  for (const caso& c : casi) {
    SCOPED_TRACE(c.nome);
    disco_memoria d;
    for (const std::string& f : c.presenti) d.file[f] = "lavoro dell'autore";
    const auto prima = d.file;
    std::ostringstream err;
    // The "mia/" prefix shows only in the messages. Disk keys stay bare names, as the equality
    // after force shows.
    EXPECT_EQ(esporta(d, false, "mia/", err), esito_strumento::file_esistenti);
    // Nothing is written even when only some files exist: in the "la linea" case the train and
    // document sources are not added either.
    EXPECT_EQ(d.file, prima);
    EXPECT_EQ(err.str(), c.messaggi);

    std::ostringstream err_forzato;
    EXPECT_EQ(esporta(d, true, "mia/", err_forzato), esito_strumento::fatto);
    // Forcing leaves exactly the export output, with the author's text replaced.
    EXPECT_EQ(d.file, esportati().file);
  }
}

TEST(Esporta, UnGuastoDelDiscoNominaIlFile) {
  disco_pieno d;
  std::ostringstream err;
  // The whole report is the one line for the line source.
  EXPECT_EQ(esporta(d, false, "", err), esito_strumento::guasto_disco);
  EXPECT_EQ(err.str(), "compila_scenario: pieno/" + prova::nomi_predefiniti().sorgente_linea() +
                           ": No space left on device\n");
}

}  // namespace
}  // namespace scenario
