/*
 * Helps read compiled files. It names a file's kind from the end of its name, compared in lower
 * case, or from a command word, and reads the file within the size cap for that kind. It also
 * checks a track's coordinates. A read that is too large becomes file_malformato with an offset
 * message, and any other disk failure becomes guasto_disco. On success no outcome is returned and
 * the bytes stay in dati.
 */
#include "strumenti/letture/decodifica.h"

#include <array>
#include <charconv>
#include <cmath>

#include "compiler/record.h"
#include "sources/nome_stampabile.h"
#include "sources/nomi_file.h"
#include "sources/parole_chiave.h"

namespace scenario {

namespace {

bool finisce_con(std::string_view s, std::string_view coda) {
  return s.size() >= coda.size() && s.substr(s.size() - coda.size()) == coda;
}

}  // namespace

std::optional<tipo_file> tipo_da_nome(std::string_view nome) {
  const std::string n = minuscolo(nome);
  // The endings are tried plan, table, grid in turn, and the first match wins.
  if (finisce_con(n, coda_linea_compilata)) return tipo_file::piano;
  if (finisce_con(n, coda_treno_compilato)) return tipo_file::tabella;
  if (finisce_con(n, coda_griglia_compilata)) return tipo_file::griglia;
  return std::nullopt;
}

std::string descrivi_difetto(const std::string& nome, tipo_file tipo, const difetto& d) {
  const char* cosa = tipo == tipo_file::piano     ? "piano"
                     : tipo == tipo_file::tabella ? "tabella"
                                                  : "griglia";
  return nome_stampabile(nome) + ": file non valido (" + cosa + ") all'offset " +
         std::to_string(d.offset) + ": " + d.messaggio;
}

uint64_t byte_massimi(tipo_file tipo) {
  switch (tipo) {
    case tipo_file::piano:
      return byte_massimi_piano();
    case tipo_file::tabella:
      return byte_massimi_tabella();
    case tipo_file::griglia:
      // Grid, and any value outside the three kinds, gets the grid cap.
      break;
  }
  return byte_massimi_griglia();
}

std::optional<esito_strumento> leggi_compilato(disco& d, const std::string& nome, tipo_file tipo,
                                               const std::string& mostrato, std::string& dati,
                                               std::ostream& err) {
  // nome is the path on the disk; mostrato is only the text that messages show.
  const esito_io e = d.leggi_entro(nome, dati, byte_massimi(tipo));
  if (e.ok) return std::nullopt;
  if (e.dimensione_rifiutata) {
    err << "compila_scenario: "
        << descrivi_difetto(mostrato, tipo,
                            troppo_grande(*e.dimensione_rifiutata, byte_massimi(tipo)))
        << "\n";
    return esito_strumento::file_malformato;
  }
  err << riga_guasto(e) << "\n";
  return esito_strumento::guasto_disco;
}

std::optional<tipo_file> tipo_da_parola(std::string_view parola) {
  if (parola == "plan") return tipo_file::piano;
  if (parola == "table") return tipo_file::tabella;
  if (parola == "grid") return tipo_file::griglia;
  return std::nullopt;
}

std::optional<difetto> coordinata_assurda(const tracciato& t) {
  if (!t.allocato()) return std::nullopt;
  // fine() is the last index, so a track ending at 3 holds four points.
  const auto punti = static_cast<size_t>(t.fine()) + 1;
  size_t offset = 0;
  // Every x comes before every y. offset adds each value's byte_valore in that order, so it counts
  // the bytes of all values before the faulty one.
  for (int colonna = 0; colonna < 2; ++colonna) {
    for (size_t m = 0; m < punti; ++m) {
      const auto i = static_cast<int32_t>(m);
      const tipo_valore tipo = t.tipo(i, colonna);
      const double v = t.valore(i, colonna);
      // Empty values are skipped. The negated comparison also catches NaN, since every comparison
      // with NaN is false.
      if (tipo != tipo_valore::vuoto && !(std::fabs(v) <= coordinata_massima)) {
        // Shortest form, the same on every platform ("1e+17", "nan", "-inf").
        std::array<char, 64> b{};
        // One byte is left at the end of the zeroed buffer, so data() stays terminated.
        std::to_chars(b.data(), b.data() + b.size() - 1, v);
        const std::string quale = std::string(colonna == 0 ? "x" : "y") + " del punto " +
                                  std::to_string(m) + " (metro " + std::to_string(m) + ")";
        return difetto{offset, std::isfinite(v)
                                   ? "coordinata " + quale + " assurda: " + b.data() +
                                         " m (ammesse fino a 10000000 m dall'origine)"
                                   : "coordinata " + quale + " non finita (" + b.data() + ")"};
      }
      offset += byte_valore(tipo);
    }
  }
  return std::nullopt;
}

}  // namespace scenario
