// compile on in-memory disks: a clean compile writes exactly the default
// run's three compiled files and keeps the sources; a faulty one writes
// nothing and reports the file, line, column and number, with the line and
// a caret, or for a conflict of the finishing pass its objects.
#include "strumenti/compilazione/compila_sorgenti.h"

#include <gtest/gtest.h>

#include <sstream>

#include "compiler/sorgenti_prova.h"
#include "documents/dati_note.h"
#include "documents/dati_rallentamenti.h"
#include "documents/dati_scheda.h"
#include "sources/dati_documenti.h"
#include "strumenti/esporta.h"
#include "strumenti/predefinito_prova.h"

namespace scenario {
namespace {

using prova::righe;

// Last line of the report of every failed compile.
const std::string fine_rapporto = "compila_scenario: nessun file compilato scritto\n";

// Compiled files of an earlier, good compile, which a faulty one must leave.
std::map<std::string, std::string> vecchi_compilati(const nomi_file& n) {
  // Contents no compile writes, so any overwrite or deletion by a later compile shows.
  return {{n.linea_compilata(), "vecchio piano"},
          {n.treno_compilato(), "vecchia tabella"},
          {n.griglia_compilata(), "vecchia griglia"}};
}

// Output starts with the old compiled files; a clean compile must leave exactly the default
// compiled files plus the three documents, print nothing, and leave the sources unchanged.
TEST(CompilaSorgenti, UnaCompilazionePulitaScriveITreFileDellaRunPredefinita) {
  const nomi_file n = prova::nomi_predefiniti();
  disco_memoria sorgenti;
  prova::metti_sorgenti_predefinite(sorgenti);
  const auto testi = sorgenti.file;
  disco_memoria uscita;
  uscita.file = vecchi_compilati(n);
  std::ostringstream err;

  EXPECT_EQ(compila_sorgenti(sorgenti, uscita, n.nome_linea, n.nome_treno, "", err),
            esito_strumento::fatto);

  EXPECT_EQ(err.str(), "");
  // The compiled files, and the documents made with no document source.
  auto attesi = prova::compilati_predefiniti().file;
  // Only the documents' presence is asserted here; their content is copied into the expectation,
  // and the slowdowns document is checked on the next line.
  for (const std::string& d : {n.scheda_treno(), n.rallentamenti(), n.note()}) {
    ASSERT_EQ(uscita.file.count(d), 1u) << d;
    attesi[d] = uscita.file[d];
  }
  EXPECT_EQ(uscita.file, attesi);
  EXPECT_EQ(uscita.file[n.rallentamenti()], componi_testo(righe_rallentamenti()));
  EXPECT_EQ(sorgenti.file, testi) << "the author's sources stay";
}

// esporta fills an empty disk with the sources; compiling them gives documents equal to the
// default document tables, and six files in all: three compiled and three documents.
TEST(CompilaSorgenti, GliEsportatiCompilatiDannoIDocumentiDellaRunPredefinita) {
  const nomi_file n = prova::nomi_predefiniti();
  disco_memoria sorgenti;
  std::ostringstream err;
  ASSERT_EQ(esporta(sorgenti, false, "", err), esito_strumento::fatto);
  disco_memoria uscita;
  EXPECT_EQ(compila_sorgenti(sorgenti, uscita, n.nome_linea, n.nome_treno, "", err),
            esito_strumento::fatto);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(uscita.file[n.scheda_treno()], componi_testo(righe_scheda()));
  EXPECT_EQ(uscita.file[n.rallentamenti()], componi_testo(righe_rallentamenti()));
  EXPECT_EQ(uscita.file[n.note()], componi_testo(righe_note()));
  EXPECT_EQ(uscita.file.size(), 6u);
}

// A passage at 4950 m where the train sheet has no point: the compile still succeeds, with a
// warning whose file name carries the "mia/" prefix, its line and column, the row and a caret, and
// the "rango" still reaches the sheet.
TEST(CompilaSorgenti, GliAvvisiDellaSorgenteDeiDocumentiStannoNelRapporto) {
  const nomi_file n = prova::nomi_predefiniti();
  disco_memoria sorgenti;
  prova::metti_sorgenti_predefinite(sorgenti);
  sorgenti.file[n.sorgente_documenti()] =
      "[generale]\r\nrango, V1\r\npassaggio, 4950, 17, 39, 0\r\n";
  {
    disco_memoria uscita;
    std::ostringstream err;
    EXPECT_EQ(compila_sorgenti(sorgenti, uscita, n.nome_linea, n.nome_treno, "mia/", err),
              esito_strumento::fatto);
    EXPECT_EQ(err.str(), "mia/" + n.sorgente_documenti() +
                             ":3:1: avviso: riga \"passaggio\" a 4950 m: nessun punto della scheda "
                             "treno in quel punto: ignorata\n"
                             "passaggio, 4950, 17, 39, 0\n^\n");
    EXPECT_NE(uscita.file[n.scheda_treno()].find("V1"), std::string::npos);
  }
  // Taken as errors, they stop every file, the documents too.
  disco_memoria uscita;
  std::ostringstream err;
  // tutti_a(nega) makes every warning an error: the compile fails and not even the documents are
  // written.
  EXPECT_EQ(compila_sorgenti(sorgenti, uscita, n.nome_linea, n.nome_treno, "", err,
                             resa_diagnostica{tutti_a(azione_livello::nega)}),
            esito_strumento::errore_compilazione);
  // The output started empty here, so nothing at all may appear.
  EXPECT_TRUE(uscita.file.empty());
}

TEST(CompilaSorgenti, UnErroreDellaCompilazioneNonScriveIDocumenti) {
  const nomi_file n = prova::nomi_predefiniti();
  disco_memoria sorgenti;
  prova::metti_sorgenti_predefinite(sorgenti);
  std::string& treno = sorgenti.file[n.sorgente_treno()];
  // The 16 characters "segnale,   11450" become "segnale,   10700". The document data is still
  // read without error, yet the compile fails and no document is written.
  treno.replace(treno.find("segnale,   11450"), 16, "segnale,   10700");
  ASSERT_TRUE(dati_documenti(sorgenti, n.nome_linea, n.nome_treno).ok);
  disco_memoria uscita;
  std::ostringstream err;
  EXPECT_EQ(compila_sorgenti(sorgenti, uscita, n.nome_linea, n.nome_treno, "", err),
            esito_strumento::errore_compilazione);
  EXPECT_TRUE(uscita.file.empty());
}

// An empty linea means no line source is put on the disk.
struct caso_rapporto {
  const char* nome;
  std::string linea;
  std::string treno;
  std::string prefisso;
  std::string rapporto;
};

std::vector<caso_rapporto> casi_rapporto() {
  using prova::linea;
  using prova::treno;
  const std::string segnale = "segnale, 5000, 1, 3, 1, 0, 0, 0, 0, 0, 0, 0";
  return {
      {"un segnale su un altro", linea({}),
       treno({segnale, "segnale, 5000, 2, 3, 1, 0, 0, 0, 0, 0, 0, 0"}), "",
       "L_T-.txt:3:1: errore 16: segnale su una cella occupata\n"
       "segnale, 5000, 2, 3, 1, 0, 0, 0, 0, 0, 0, 0\n"
       "^\n"
       "L_T-.txt:2:1: nota: la cella 101 (oggetto a 5000 m) e' gia' occupata da un segnale, posto "
       "da questa "
       "riga\n"
       "segnale, 5000, 1, 3, 1, 0, 0, 0, 0, 0, 0, 0\n"
       "^\n"},
      {"la cartella davanti al nome", linea({}),
       treno({"x", "  rallentamento, 5000, 30, 100, 0, 0, 0", segnale}), "mia/cartella/",
       "mia/cartella/L_T-.txt:4:1: errore 16: segnale su una cella occupata\n" + segnale +
           "\n^\n"
           "mia/cartella/L_T-.txt:3:3: nota: la cella 101 (oggetto a 5000 m) e' gia' occupata da "
           "l'inizio "
           "di un rallentamento, posto da questa riga\n"
           "  rallentamento, 5000, 30, 100, 0, 0, 0\n"
           "  ^\n"},
      {"il campo troppo largo, dopo una tabulazione", linea({}, {"\tsfondo uno, 99999999999"}),
       treno({}), "",
       "L_linea.txt:3:14: errore 25: errore di lettura o di esecuzione nel file sorgente\n"
       "\tsfondo uno, 99999999999\n"
       "\t            ^\n"
       "L_linea.txt:3:14: nota: campo \"valore\" di sfondo uno: 99999999999 non entra in 32 bit "
       "(-2147483648..2147483647)\n"},
      {"un quindici della linea fermato da un segnale",
       linea({"pendenza, 500, 3", "pendenza, 20000, 3"}), treno({segnale}), "",
       "L_linea.txt:5:1: errore 15: riga oltre la fine della griglia\n"
       "pendenza, 20000, 3\n"
       "^\n"
       "L_linea.txt:2:1: nota: la griglia finisce a 16950 m: la lunghezza del percorso e' 10000 m, "
       "e una posizione vi sta se posizione + 100 non supera 17000 m\n"
       "lunghezza percorso,    10000\n"
       "^\n"},
      {"celle occupate prima dell'inizio di un rallentamento", linea({}),
       treno({"abbattimento, 4800, 0", "abbattimento, 4750, 0", "abbattimento, 4700, 60",
              "rallentamento, 5000, 30, 100, 0, 0, 0"}),
       "",
       "L_T-.txt:5:1: errore 12: celle occupate prima dell'inizio di un rallentamento (posizione "
       "5050 m)\n"
       "rallentamento, 5000, 30, 100, 0, 0, 0\n"
       "^\n"
       "L_T-.txt:5:1: nota: inizio del rallentamento nella cella 101 (oggetto a 5000 m)\n"
       "L_T-.txt:2:1: nota: cella 96 occupata: punto abbattimento\n"
       "abbattimento, 4800, 0\n"
       "^\n"
       "L_T-.txt:3:1: nota: cella 95 occupata: punto abbattimento\n"
       "abbattimento, 4750, 0\n"
       "^\n"
       "L_T-.txt:4:1: nota: cella 94 occupata: punto valore\n"
       "abbattimento, 4700, 60\n"
       "^\n"},
      {"il segnale dopo la fine di un rallentamento", linea({}),
       treno({"abbattimento, 5250, 0", "abbattimento, 5200, 0",
              "rallentamento, 5000, 30, 100, 0, 0, 0",
              "segnale, 5250, 1, 3, 1, 0, 0, 0, 0, 0, 0, 0"}),
       "",
       "L_T-.txt:4:1: errore 13: celle occupate nel rallentamento o prima del segnale che lo segue "
       "(posizione 5150 m)\n"
       "rallentamento, 5000, 30, 100, 0, 0, 0\n"
       "^\n"
       "L_T-.txt:5:1: nota: segnale nella cella 106 (oggetto a 5250 m)\n"
       "segnale, 5250, 1, 3, 1, 0, 0, 0, 0, 0, 0, 0\n"
       "^\n"
       "L_T-.txt:4:1: nota: inizio del rallentamento nella cella 101 (oggetto a 5000 m)\n"
       "L_T-.txt:4:1: nota: fine del rallentamento nella cella 103 (oggetto a 5100 m)\n"
       "L_T-.txt:2:1: nota: cella 105 occupata: punto abbattimento\n"
       "abbattimento, 5250, 0\n"
       "^\n"
       "L_T-.txt:3:1: nota: cella 104 occupata: punto abbattimento\n"
       "abbattimento, 5200, 0\n"
       "^\n"},
      {"un cartello nella cella dei valori di intestazione", linea({"cartello_indicatore, 0, (A)"}),
       treno({}), "",
       "L_linea.txt:4:1: errore 1250: valori di intestazione gia' presenti\n"
       "cartello_indicatore, 0, (A)\n"
       "^\n"
       "L_linea.txt:4:1: nota: la cella 1, che riceve i valori di intestazione, e' occupata: "
       "cartello indicatore\n"},
      {"nessuna griglia: la lunghezza oltre il massimo",
       linea({}, {}, "lunghezza percorso, 2000000"), treno({}), "",
       "L_linea.txt:2:1: errore 1: lunghezza del percorso oltre 1000000 m\n"
       "lunghezza percorso, 2000000\n"
       "^\n"},
  };
}

// With every warning permitted, only the compile errors count: each case must fail with exactly
// its report, leave the old compiled files as they were, and leave the sources untouched.
// SCOPED_TRACE names the failing case.
TEST(CompilaSorgenti, UnErroreNonScriveNullaEDiceDove) {
  const nomi_file n{"L", "T"};
  for (const caso_rapporto& c : casi_rapporto()) {
    SCOPED_TRACE(c.nome);
    disco_memoria sorgenti;
    if (!c.linea.empty()) sorgenti.file[n.sorgente_linea()] = c.linea;
    sorgenti.file[n.sorgente_treno()] = c.treno;
    const auto testi = sorgenti.file;
    disco_memoria uscita;
    uscita.file = vecchi_compilati(n);
    std::ostringstream err;

    // The warnings of these sources have their own table.
    EXPECT_EQ(compila_sorgenti(sorgenti, uscita, "L", "T", c.prefisso, err,
                               resa_diagnostica{tutti_a(azione_livello::permetti)}),
              esito_strumento::errore_compilazione);

    EXPECT_EQ(err.str(), c.rapporto + fine_rapporto);
    EXPECT_EQ(uscita.file, vecchi_compilati(n)) << "earlier compiled files stay as they were";
    EXPECT_EQ(sorgenti.file, testi) << "the author's sources stay";
  }
}

// A disk that cannot read, or cannot write.
class disco_rotto : public disco_memoria {
 public:
  // True: every read fails. False: reads work and every replacement fails.
  explicit disco_rotto(bool lettura) : lettura_(lettura) {}
  esito_io leggi(const std::string& nome, std::string& contenuto) override {
    if (lettura_) return esito_io::fallito("rotto/" + nome, "Input/output error");
    return disco_memoria::leggi(nome, contenuto);
  }
  esito_io metti_al_posto(std::vector<std::unique_ptr<bozza>>& b) override {
    // The failure names the first draft with ".nuovo" appended.
    if (!lettura_)
      return esito_io::fallito("rotto/" + b.front()->nome() + ".nuovo", "No space left on device");
    return disco_memoria::metti_al_posto(b);
  }

 private:
  bool lettura_;
};

// A failed read stops the compile at the first file read, the line source: guasto_disco, that name
// with the reason, and nothing written. A failed replacement reports the compiled line file's
// draft name.
TEST(CompilaSorgenti, UnGuastoDelDiscoNominaIlFile) {
  const nomi_file n = prova::nomi_predefiniti();
  {
    disco_rotto sorgenti(true);
    prova::metti_sorgenti_predefinite(sorgenti);
    disco_memoria uscita;
    std::ostringstream err;
    EXPECT_EQ(compila_sorgenti(sorgenti, uscita, n.nome_linea, n.nome_treno, "", err),
              esito_strumento::guasto_disco);
    EXPECT_EQ(err.str(),
              "compila_scenario: rotto/" + n.sorgente_linea() + ": Input/output error\n");
    EXPECT_TRUE(uscita.file.empty());
  }
  {
    disco_memoria sorgenti;
    prova::metti_sorgenti_predefinite(sorgenti);
    disco_rotto uscita(false);
    std::ostringstream err;
    EXPECT_EQ(compila_sorgenti(sorgenti, uscita, n.nome_linea, n.nome_treno, "", err),
              esito_strumento::guasto_disco);
    EXPECT_EQ(err.str(), "compila_scenario: rotto/" + n.linea_compilata() +
                             ".nuovo: No space left on device\n");
  }
}

}  // namespace
}  // namespace scenario
