/*
 * Checks the import end to end on one fuzz input. The first byte picks XML or PBF and whether the
 * route passes through C, and leggi_osm reads the remaining bytes. When the stations and rails
 * fall within the bounds, the data is imported from A to B. Each stage returns its first broken
 * invariant as text: a reading ends in data or in one error line, a refusal is one line with no
 * sources, and a success carries two sources and a finite fit and compiles again through
 * compila_sorgenti with no message.
 */
#include "controllo_importa.h"

#include <cmath>
#include <sstream>

#include "compiler/tabella.h"
#include "compiler/uscita.h"
#include "importa/importa.h"
#include "importa/piano_locale.h"
#include "importa/stazioni.h"
#include "sources/disco.h"
#include "sources/nomi_file.h"
#include "strumenti/compilazione/compila_sorgenti.h"

namespace scenario {

namespace {

using namespace importa;

// True only for a non-empty string with neither line feed nor carriage return, so an empty error
// does not count as one line.
bool una_riga(const std::string& s) {
  return !s.empty() && s.find('\n') == std::string::npos && s.find('\r') == std::string::npos;
}

// The farthest apart of the stations the route names, or none found.
double distanza_stazioni(const dati_osm& d, bool via) {
  // Gathers the place of every candidate cerca_stazione finds for A and B, and for C only when the
  // route goes via it; every pair is measured, so two candidates of the same name count too.
  std::vector<luogo> posti;
  for (const char* nome : {"A", "B", "C"}) {
    if (std::string_view(nome) == "C" && !via) continue;
    for (const size_t i : cerca_stazione(d, nome).candidate) posti.push_back(d.stazioni[i].dove);
  }
  double massima = 0;
  for (const luogo& a : posti) {
    for (const luogo& b : posti) {
      const double m = distanza_metri(a, b);
      // HUGE_VAL is above any bound, so the caller skips the import; a NaN instead would make
      // every comparison false and let the import run.
      if (!std::isfinite(m)) return HUGE_VAL;
      massima = std::max(massima, m);
    }
  }
  // With no candidate found the result stays 0, under the bound.
  return massima;
}

// The length of all the rail ways read: a route can be no longer.
double lunghezza_binari(const dati_osm& d) {
  double l = 0;
  for (const via_ferrata& v : d.vie) {
    for (size_t i = 1; i < v.nodi.size(); ++i) {
      // A negative index marks a node the data does not hold; that segment is skipped, not
      // measured.
      const int64_t a = d.indice_nodo(v.nodi[i - 1]), b = d.indice_nodo(v.nodi[i]);
      if (a < 0 || b < 0) continue;
      const double m = distanza_metri(d.luoghi_nodi[static_cast<size_t>(a)],
                                      d.luoghi_nodi[static_cast<size_t>(b)]);
      // As for the stations, a non-finite length becomes HUGE_VAL so the import is skipped.
      if (!std::isfinite(m)) return HUGE_VAL;
      l += m;
    }
  }
  return l;
}

// The written sources compiled again, as a user's compile would: written out
// here rather than through the importer's own compila_in_memoria, so that a
// fault in that check cannot hide itself.
std::string ricompila(const risultato_importazione& r) {
  // Both sources go into an in-memory disk under the names nomi_file derives from the line and
  // train names; any text written to err fails the check, not only a failed outcome.
  const nomi_file n{r.nome_linea, r.nome_treno};
  disco_memoria sorgenti;
  sorgenti.file[n.sorgente_linea()] = r.testi.linea;
  sorgenti.file[n.sorgente_treno()] = r.testi.treno;
  disco_memoria uscita;
  std::ostringstream err;
  if (compila_sorgenti(sorgenti, uscita, n.nome_linea, n.nome_treno, "", err) !=
          esito_strumento::fatto ||
      !err.str().empty())
    return "imported sources do not compile clean: " + err.str();
  return {};
}

}  // namespace

std::string ingresso_importa(std::string_view estratto, bool pbf, bool via) {
  // Byte 0 packs the flags, pbf in bit 0 and via in bit 1: PBF with via gives 3, XML without via
  // gives 0.
  std::string r(1, static_cast<char>((pbf ? 1 : 0) | (via ? 2 : 0)));
  r.append(estratto);
  return r;
}

std::string controlla_importa(std::string_view ingresso) {
  // An empty input has no option byte.
  if (ingresso.empty()) return {};
  const auto opzioni = static_cast<unsigned char>(ingresso[0]);
  const bool pbf = (opzioni & 1) != 0, via = (opzioni & 2) != 0;
  const std::string formato = pbf ? "pbf" : "osm";
  // Bits above the first two are ignored; the extract is everything after the option byte.
  const estratto_osm e{"fuzz." + formato, true, ingresso.substr(1), formato};
  const esito_lettura l = leggi_osm(e);
  // Without data, the reader must have refused with exactly one line, and that refusal passes.
  if (!l.dati) return una_riga(l.errore) ? std::string() : "reading refused without one line";
  if (!l.errore.empty()) return "data read with an error line: " + l.errore;
  if (distanza_stazioni(*l.dati, via) > distanza_massima_fuzz ||
      lunghezza_binari(*l.dati) > binari_massimi_fuzz)
    return {};
  opzioni_importazione o;
  o.da = "A";
  o.a = "B";
  if (via) o.via = {"C"};
  const risultato_importazione r = importa_da_dati(*l.dati, o);
  if (r.esito != esito_importazione::fatto) {
    // A refusal must be one line and leave both sources empty; a refusal naming the importer's own
    // compile or reread still breaks the check.
    if (!una_riga(r.errore)) return "refusal not one line: " + r.errore;
    if (!r.testi.linea.empty() || !r.testi.treno.empty()) return "refusal with sources";
    // The importer's own compile of what it wrote is no user's fault.
    if (r.errore.find("non si compilano") != std::string::npos ||
        r.errore.find("non si rilegge") != std::string::npos)
      return "importer wrote sources that do not compile: " + r.errore;
    return {};
  }
  if (!r.errore.empty()) return "success with an error line: " + r.errore;
  if (r.testi.linea.empty() || r.testi.treno.empty()) return "success without sources";
  // The fit's maximum and RMS must both be finite.
  if (!std::isfinite(r.adattamento.massima) || !std::isfinite(r.adattamento.rms))
    return "fit not a finite number";
  // Recompiling is the last check, so its empty result means every invariant held.
  return ricompila(r);
}

}  // namespace scenario
