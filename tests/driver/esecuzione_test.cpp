/*
 * Runs esegui against disco_prova, an in-memory disk that records each write and can fail, hide or
 * rewrite one chosen name, with finestra_registro standing in for the window that counts the wait
 * notices and holds the error box. The tests check that the wait notice comes before any write and
 * that the files are written in one fixed order. They check that a failed write or delete stops
 * the run with uscita_disco and one line on standard error. They also check that a recorded code
 * error is reported only after the outputs are written, and that a missing line source shows the
 * box and writes no compiled file.
 */
#include "driver/esecuzione.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "finestra_registro.h"
#include "sources/disco.h"
#include "sources/nomi_file.h"

namespace scenario {
namespace {

const nomi_file nomi = nomi_file::predefiniti();

using prova::finestra_registro;

// An in-memory disk that records the order of writes, can fail one name, and
// can rewrite a file on its way in (to feed the compiler a faulty source).
class disco_prova : public disco_memoria {
 public:
  // Only a reference to the window is kept, so the window must outlive the disk; deposita reads
  // its attendere count on every write.
  explicit disco_prova(const finestra_registro& f) : f_(f) {}

  esito_io deposita(const std::string& nome, std::string_view contenuto) override {
    // A write seen while attendere is still 0 means a file was written before the wait notice was
    // shown.
    if (f_.attendere == 0) scritto_prima_di_attendere = true;
    // The name is recorded before any failure is simulated, so a failed write is still the last
    // entry in scritti.
    scritti.push_back(nome);
    if (nome == guasto_scrittura) return esito_io::fallito(nome, "guasto simulato");
    // Only the name in da_ritoccare is passed through ritocco, which is called unchecked and so
    // must be set whenever da_ritoccare is.
    if (nome == da_ritoccare) return disco_memoria::deposita(nome, ritocco(std::string(contenuto)));
    return disco_memoria::deposita(nome, contenuto);
  }
  esito_io elimina(const std::string& nome) override {
    if (nome == guasto_eliminazione) return esito_io::fallito(nome, "guasto simulato");
    return disco_memoria::elimina(nome);
  }
  bool esiste(const std::string& nome) override {
    // A hidden name stays stored but looks absent to both esiste and leggi, so the run treats it
    // as a missing file.
    return nome != nascosto && disco_memoria::esiste(nome);
  }
  esito_io leggi(const std::string& nome, std::string& contenuto) override {
    if (nome == nascosto) return esito_io::fallito(nome, "file inesistente");
    return disco_memoria::leggi(nome, contenuto);
  }

  std::string guasto_scrittura;
  std::string guasto_eliminazione;
  std::string nascosto;
  std::string da_ritoccare;
  std::string (*ritocco)(std::string) = nullptr;
  std::vector<std::string> scritti;
  bool scritto_prima_di_attendere = false;

 private:
  const finestra_registro& f_;
};

// The expected order is the two sources first, then the three documents, then the three compiled
// files last.
std::vector<std::string> ordine_di_scrittura() {
  return {nomi.sorgente_linea(),  nomi.sorgente_treno(),   nomi.note(),
          nomi.rallentamenti(),   nomi.scheda_treno(),     nomi.linea_compilata(),
          nomi.treno_compilato(), nomi.griglia_compilata()};
}

std::set<std::string> nomi_presenti(const disco_memoria& d) {
  std::set<std::string> s;
  for (const auto& [nome, contenuto] : d.file) s.insert(nome);
  return s;
}

TEST(Esegui, MostraAttendereEScriveOgniFileNelSuoOrdine) {
  finestra_registro f;
  disco_prova d(f);
  ::testing::internal::CaptureStderr();
  int stato = esegui(d, f);
  const std::string errori = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(stato, uscita_normale) << errori;
  EXPECT_EQ(errori, "");
  EXPECT_EQ(f.attendere, 1);
  EXPECT_TRUE(f.errori.empty());
  EXPECT_FALSE(d.scritto_prima_di_attendere);
  // Exact equality means no file was written twice, skipped or moved out of its place.
  EXPECT_EQ(d.scritti, ordine_di_scrittura());
  // The parser has deleted both sources.
  EXPECT_EQ(nomi_presenti(d),
            (std::set<std::string>{nomi.note(), nomi.rallentamenti(), nomi.scheda_treno(),
                                   nomi.linea_compilata(), nomi.treno_compilato(),
                                   nomi.griglia_compilata()}));
}

TEST(Esegui, UnGuastoDelDiscoFermaLaRunConUnaRiga) {
  for (const std::string& nome : ordine_di_scrittura()) {
    SCOPED_TRACE(nome);
    finestra_registro f;
    disco_prova d(f);
    d.guasto_scrittura = nome;
    ::testing::internal::CaptureStderr();
    int stato = esegui(d, f);
    const std::string errori = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(stato, uscita_disco);
    EXPECT_EQ(errori, "compila_scenario: " + nome + ": guasto simulato\n");
    EXPECT_TRUE(f.errori.empty());
    ASSERT_FALSE(d.scritti.empty());
    // The failing name must be the last write attempted: any later entry would mean the run went
    // on after the failure.
    EXPECT_EQ(d.scritti.back(), nome) << "a step ran after the failure";
  }
}

TEST(Esegui, UnaSorgenteCheNonSiEliminaFermaLaRun) {
  // Only the two sources are ever deleted, by the parser, so these are the only names whose delete
  // can fail.
  for (const std::string& nome : {nomi.sorgente_linea(), nomi.sorgente_treno()}) {
    SCOPED_TRACE(nome);
    finestra_registro f;
    disco_prova d(f);
    d.guasto_eliminazione = nome;
    ::testing::internal::CaptureStderr();
    int stato = esegui(d, f);
    const std::string errori = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(stato, uscita_disco);
    EXPECT_EQ(errori, "compila_scenario: " + nome + ": guasto simulato\n");
  }
}

// The first signal row twice: the second lands on the cell the first holds.
std::string segnale_doppio(std::string sorgente) {
  // The row must match the source byte for byte, \r\n included; if it is not found the source is
  // left unchanged and no error 16 follows.
  const std::string riga = "segnale,   10700,   1, 3, 1,  0, 0,    0,  0,0,0, 0\r\n";
  auto dove = sorgente.find(riga);
  if (dove != std::string::npos) sorgente.insert(dove, riga);
  return sorgente;
}

TEST(Esegui, UnErroreRegistratoSiRiferisceDopoAverScrittoLeUscite) {
  finestra_registro f;
  disco_prova d(f);
  d.da_ritoccare = nomi.sorgente_treno();
  d.ritocco = segnale_doppio;
  ::testing::internal::CaptureStderr();
  int stato = esegui(d, f);
  const std::string errori = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(stato, uscita_codice_errore);
  EXPECT_EQ(errori,
            "compila_scenario: errore 16 alla posizione 10700 m: segnale su una cella occupata\n");
  EXPECT_TRUE(f.errori.empty());
  // Even with error 16 recorded, the compiled train and grid are still written before the error is
  // reported.
  EXPECT_TRUE(d.esiste(nomi.treno_compilato()));
  EXPECT_TRUE(d.esiste(nomi.griglia_compilata()));
}

TEST(Esegui, SenzaGrigliaMostraIlRiquadroENonScriveICompilati) {
  finestra_registro f;
  disco_prova d(f);
  d.nascosto = nomi.sorgente_linea();
  ::testing::internal::CaptureStderr();
  int stato = esegui(d, f);
  const std::string errori = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(stato, uscita_errore) << errori;
  // With the line source hidden, error 101 is put in the box as its number alone.
  EXPECT_EQ(f.errori, std::vector<std::string>{" Errore n. 101"});
  // The box holds the number alone; its meaning goes to standard error.
  EXPECT_EQ(errori, "compila_scenario: errore 101: file sorgente della linea mancante\n");
  // No compiled file is written when the grid could not be built.
  for (const auto& nome :
       {nomi.linea_compilata(), nomi.treno_compilato(), nomi.griglia_compilata()})
    EXPECT_FALSE(d.esiste(nome)) << nome;
}

}  // namespace
}  // namespace scenario
