/*
 * Runs the import command: it checks the request's options and the extract's name, reads each
 * elevation tile from the real disk within a size bound, and hands the extract and the options to
 * importa_linea. It then writes the line and train sources into the target directory as one set,
 * under the folder's lock. Each failure ends with one line on err and its own status: usage, disk,
 * malformed file or existing files. On success, out gets a summary of the line, the plan's fit
 * against the track, any notes and the names written. Without SCENARIO_CON_IMPORTA it only reports
 * that import is unavailable.
 */
#include "driver/comando_importa.h"

#include "driver/stato_uscita.h"
#include "sources/nome_stampabile.h"

#ifdef SCENARIO_CON_IMPORTA
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "driver/blocco_cartella.h"
#include "driver/file_programma.h"
#include "importa/importa.h"
#include "sources/nomi_file.h"
#endif

namespace scenario {

#ifndef SCENARIO_CON_IMPORTA

int importa_osm(const richiesta&, std::ostream&, std::ostream& err) {
  err << "compila_scenario: import non e' disponibile in questa build (manca libosmium)\n";
  return uscita_uso;
}

#else

namespace {

namespace fs = std::filesystem;

// Returns uscita_uso so that callers can end with it in one statement; the reason goes through
// nome_stampabile because it may carry a file name or identifier taken from the command line.
int errore_uso_importa(std::ostream& err, const std::string& motivo) {
  err << "compila_scenario: " << nome_stampabile(motivo) << "\n" << suggerimento_aiuto();
  return uscita_uso;
}

// An elevation tile holds at most 3601 x 3601 samples of two bytes.
constexpr uint64_t byte_massimi_quote = uint64_t{2} * 3601 * 3601;

// Refuses an empty id and any holding a slash, backslash or NUL; the explicit length 3 keeps the
// NUL in the set, which a plain "\0" literal would end at.
bool identificatore_buono(const std::string& id) {
  return !id.empty() && id.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// One decimal digit, for example 12.345 gives "12.3".
std::string cifra(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  return b;
}

}  // namespace

int importa_osm(const richiesta& r, std::ostream& out, std::ostream& err) {
  using namespace importa;
  const std::string& file = r.operandi[0];
  if (!r.da_km || !r.a_km) return errore_uso_importa(err, "import vuole --from NOME e --to NOME");
  const std::optional<std::string> formato = formato_da_nome(file);
  if (!formato)
    return errore_uso_importa(
        err, "formato sconosciuto per " + file + ": usare un estratto .osm.pbf, .osm o .osm.bz2");
  // Only identifiers actually given are checked; an absent one goes to importa_linea as an empty
  // optional.
  for (const auto& id : {r.linea, r.treno}) {
    if (id && !identificatore_buono(*id))
      return errore_uso_importa(err, "identificatore non valido: '" + *id + "'");
  }
  std::error_code ec;
  // The error_code overloads keep filesystem errors from throwing; an existing non-regular path (a
  // directory, say) and a missing one get different reasons.
  if (!fs::is_regular_file(file, ec)) {
    err << riga_guasto(esito_io::fallito(
               file, fs::exists(file, ec) ? "non e' un file regolare" : "file inesistente"))
        << "\n";
    return uscita_disco;
  }
  opzioni_importazione o;
  o.da = *r.da_km;
  o.a = *r.a_km;
  o.via = r.via;
  o.nome_linea = r.linea;
  o.nome_treno = r.treno;
  if (r.partenza) o.partenza = *leggi_ora(*r.partenza);  // checked with the line
  // Each tile is read by file name from its own parent directory. A read refused only for its size
  // is not a disk failure: it reaches the check below with e.ok false and ends as a malformed
  // file.
  for (const std::string& q : r.quote) {
    const fs::path p = q;
    disco_reale d(p.parent_path());
    std::string byte;
    const esito_io e = d.leggi_entro(p.filename().string(), byte, byte_massimi_quote);
    if (!e.ok && !e.dimensione_rifiutata) {
      err << riga_guasto(esito_io::fallito(q, e.motivo)) << "\n";
      return uscita_disco;
    }
    std::string errore;
    std::optional<tessera_hgt> t;
    if (e.ok) t = tessera_hgt::leggi(q, byte, errore);
    if (!t) {
      err << "compila_scenario: " << nome_stampabile(e.ok ? errore : q + ": " + e.motivo) << "\n";
      return uscita_file_malformato;
    }
    o.quote.push_back(std::move(*t));
  }

  const risultato_importazione ris = importa_linea({file, false, {}, *formato}, o);
  if (ris.esito != esito_importazione::fatto) {
    err << "compila_scenario: " << nome_stampabile(ris.errore) << "\n";
    return uscita_file_malformato;
  }
  const nomi_file n{ris.nome_linea, ris.nome_treno};
  // Without --dir the current directory is used; a missing one is created, and a path that ends up
  // not being a directory is a disk failure.
  const fs::path cartella = r.cartella.value_or(".");
  fs::create_directories(cartella, ec);
  if (!fs::is_directory(cartella, ec)) {
    err << riga_guasto(esito_io::fallito(cartella.string(), "non e' una cartella")) << "\n";
    return uscita_disco;
  }
  // The lock stays held to the end of the function, across both the existence check and the write.
  blocco_cartella blocco(cartella, err);
  if (!blocco.esito().ok) {
    err << riga_guasto(blocco.esito()) << "\n";
    return uscita_disco;
  }
  // Only for messages: without --dir the names print bare, otherwise after the directory and a
  // trailing separator.
  const std::string prefisso = r.cartella ? (fs::path(*r.cartella) / "").string() : "";
  const std::vector<std::pair<std::string, const std::string*> > testi{
      {n.sorgente_linea(), &ris.testi.linea}, {n.sorgente_treno(), &ris.testi.treno}};
  if (!r.forza) {
    bool esistenti = false;
    for (const auto& [nome, testo] : testi) {
      // symlink_status makes a dangling link count as existing too; every clash is reported before
      // the function returns.
      if (!fs::exists(fs::symlink_status(cartella / nome, ec))) continue;
      err << "compila_scenario: " << nome_stampabile(prefisso + nome)
          << " esiste gia' (--force per sostituirlo)\n";
      esistenti = true;
    }
    if (esistenti) return uscita_file_esistenti;
  }
  disco_reale d(cartella);
  std::vector<file_nuovo> insieme;
  for (const auto& [nome, testo] : testi) {
    const std::string* t = testo;
    // The lambda captures the pointer by value, not the loop's binding; the texts live in ris
    // until the write ends.
    insieme.push_back({nome, [t](const scrivi_pezzo& scrivi) { return scrivi(*t); }});
  }
  if (const esito_io e = d.sostituisci_insieme(insieme); !e.ok) {
    err << riga_guasto(e) << "\n";
    return uscita_disco;
  }
  const linea_importata& l = ris.linea;
  out << "importata: " << nome_stampabile(l.stazioni.front().nome) << " - "
      << nome_stampabile(l.stazioni.back().nome) << ", " << l.lunghezza << " m, "
      << l.stazioni.size() << " stazioni, " << l.curve.size() << " righe di curva\n"
      << "piano compilato contro il binario OSM: scarto massimo " << cifra(ris.adattamento.massima)
      << " m, RMS " << cifra(ris.adattamento.rms) << " m (" << ris.adattamento.punti << " punti)\n";
  for (const std::string& nota : ris.note) out << "nota: " << nome_stampabile(nota) << "\n";
  out << "scritti: " << nome_stampabile(prefisso + n.sorgente_linea()) << ", "
      << nome_stampabile(prefisso + n.sorgente_treno()) << "\n";
  return uscita_normale;
}

#endif

}  // namespace scenario
