/*
 * Loads the three compiled files of a scenario (line plan, train table, grid), each with the
 * decoder for its kind, and rejects a plan whose coordinates no compile makes. It then builds the
 * plan and profile pictures under a title made from the line and train names, and writes both to
 * the output disk in one call. Loading stops at the first failure, after its message has gone to
 * `err`, so no later file is read. Identifiers in the title are made printable first and then
 * mapped to Windows-1252 one character at a time.
 */
#include "strumenti/disegni/disegna.h"

#include <optional>
#include <vector>

#include "diagnostica/testo.h"
#include "sources/nome_stampabile.h"
#include "sources/nomi_file.h"
#include "sources/testo_1252.h"
#include "strumenti/disegni/disegna_pianta.h"
#include "strumenti/disegni/disegna_profilo.h"
#include "strumenti/letture/decodifica.h"
#include "strumenti/letture/elementi.h"

namespace scenario {

namespace {

// Reads and decodes one compiled file; a failure has been reported.
std::optional<esito_strumento> carica(disco& d, const std::string& nome, tipo_file tipo,
                                      const std::string& prefisso, scenario_compilato& s,
                                      std::ostream& err) {
  std::string dati;
  // A failed read has already been reported by leggi_compilato; its outcome is passed up
  // unchanged.
  if (auto fallito = leggi_compilato(d, nome, tipo, prefisso + nome, dati, err)) return fallito;
  std::optional<difetto> difetto;
  switch (tipo) {
    case tipo_file::piano:
      difetto = decodifica_piano(dati, s.piano);
      break;
    case tipo_file::tabella:
      difetto = decodifica_tabella(dati, s.righe);
      break;
    case tipo_file::griglia:
      difetto = decodifica_griglia(dati, s.griglia);
      break;
  }
  // No defect means the decoder has filled its own field of `s`.
  if (!difetto) return std::nullopt;
  err << "compila_scenario: " << descrivi_difetto(prefisso + nome, tipo, *difetto) << "\n";
  return esito_strumento::file_malformato;
}

}  // namespace

std::optional<esito_strumento> carica_compilati(disco& ingresso, const nomi_file& nomi,
                                                const std::string& prefisso_ingresso,
                                                scenario_compilato& s, std::ostream& err) {
  // Order is plan, table, grid; a failure returns at once and leaves `s` partly filled.
  const std::pair<std::string, tipo_file> file[] = {{nomi.linea_compilata(), tipo_file::piano},
                                                    {nomi.treno_compilato(), tipo_file::tabella},
                                                    {nomi.griglia_compilata(), tipo_file::griglia}};
  for (const auto& [nome, tipo] : file) {
    if (auto fallito = carica(ingresso, nome, tipo, prefisso_ingresso, s, err)) return *fallito;
  }
  // Well laid out but no plan a compile makes: nothing sensible to draw.
  if (const auto d = coordinata_assurda(s.piano)) {
    err << "compila_scenario: "
        << descrivi_difetto(prefisso_ingresso + nomi.linea_compilata(), tipo_file::piano, *d)
        << "\n";
    return esito_strumento::file_malformato;
  }
  return std::nullopt;
}

namespace {

// An identifier, part of a file name, shown as every file name is (UTF-8
// where valid, \xNN otherwise) and written in Windows-1252 like the
// pictures' other texts; a character that code page lacks becomes "?".
std::string identificatore_1252(const std::string& id) {
  const std::string t = nome_stampabile(id);
  std::string r;
  for (size_t i = 0; i < t.size();) {
    char32_t u = 0;
    // sequenza_utf8 gives the length of a valid sequence at `i`, or 0; on 0 one byte is skipped
    // and written as "?", so the loop always advances.
    const size_t n = sequenza_utf8(t, i, u);
    i += n == 0 ? 1 : n;
    if (n == 0) u = '?';
    if (u < 0x80) {
      r += static_cast<char>(u);
      continue;
    }
    char c = '?';
    // Linear search of the upper 128 code points for the byte whose character is `u`; for example
    // é, U+00E9, is byte 0xE9 in Windows-1252.
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
      if (carattere_1252(static_cast<unsigned char>(b)) == u) {
        c = static_cast<char>(b);
        break;
      }
    }
    r += c;
  }
  return r;
}

}  // namespace

disegni_scenario disegni_di(const scenario_compilato& s, const elementi_linea& e,
                            const nomi_file& nomi) {
  // Title prefix "LINEA (TRENO): ", shared by both pictures.
  const std::string nome =
      identificatore_1252(nomi.nome_linea) + " (" + identificatore_1252(nomi.nome_treno) + "): ";
  return {disegno_pianta(s, e, nome + "pianta del tracciato"),
          disegno_profilo(e, nome + "profilo della linea")};
}

esito_strumento disegna(disco& ingresso, disco& uscita, const std::string& nome_linea,
                        const std::string& nome_treno, const std::string& prefisso_ingresso,
                        std::ostream& err) {
  const nomi_file nomi{nome_linea, nome_treno};
  scenario_compilato s;
  if (auto fallito = carica_compilati(ingresso, nomi, prefisso_ingresso, s, err)) return *fallito;
  const disegni_scenario d = disegni_di(s, elementi_di(s), nomi);
  // The lambdas capture `d` by reference, which is sound because sostituisci_insieme runs before
  // `d` goes out of scope.
  const std::vector<file_nuovo> disegni = {
      {nomi.pianta(), [&d](const scrivi_pezzo& scrivi) { return scrivi(d.pianta); }},
      {nomi.profilo(), [&d](const scrivi_pezzo& scrivi) { return scrivi(d.profilo); }}};
  // A disk fault gives one line on `err` and guasto_disco; on success both pictures have been
  // written by this one call.
  if (esito_io e2 = uscita.sostituisci_insieme(disegni); !e2.ok) {
    err << riga_guasto(e2) << "\n";
    return esito_strumento::guasto_disco;
  }
  return esito_strumento::fatto;
}

}  // namespace scenario
