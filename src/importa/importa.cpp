/*
 * Runs the whole import, from parsed OSM data to compiled and measured sources, and stops with a
 * one-line reason at the first problem. importa_da_dati resolves each station name to a track node
 * and routes through those nodes. It turns the steps into geometry, fits curve rows, composes the
 * rows and adds gradients, the timetable and the names. It then writes the two source texts and
 * compiles them in memory. Only when that compile is clean is the plan measured against the drawn
 * track. importa_linea puts the reading of the extract in front, and every failure in the two
 * import functions goes through fallita.
 */
#include "importa/importa.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "compiler/tabella.h"
#include "compiler/uscita.h"
#include "importa/adatta_curve.h"
#include "importa/grafo_ferroviario.h"
#include "importa/nomi.h"
#include "importa/orario.h"
#include "importa/pendenze.h"
#include "importa/percorso_geometrico.h"
#include "importa/righe_importate.h"
#include "importa/stazioni.h"
#include "sources/disco.h"
#include "sources/nomi_file.h"
#include "strumenti/compilazione/compila_sorgenti.h"

namespace scenario::importa {

namespace {

risultato_importazione fallita(std::string errore) {
  // One line, whatever the reason carries.
  for (char& c : errore) {
    // Example: "a\nb\n" becomes "a b" once the trailing space is trimmed.
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!errore.empty() && errore.back() == ' ') errore.pop_back();
  risultato_importazione r;
  r.esito = esito_importazione::dati_non_validi;
  r.errore = std::move(errore);
  return r;
}

// The heights along the route: `ele` of its nodes when two or more have it,
// else the tiles every 50 m, else none.
std::string quote_del_percorso(const dati_osm& d, const percorso_geometrico& g,
                               const adattamento& a, const opzioni_importazione& o,
                               linea_importata& l) {
  // Pairs of (metre on the plan, height), with each distance along the geometry mapped through
  // metro_di.
  std::vector<std::pair<double, double>> q;
  for (size_t i = 0; i < g.nodi.size(); ++i) {
    const auto it = d.quote.find(d.id_nodi[static_cast<size_t>(g.nodi[i])]);
    if (it != d.quote.end()) q.push_back({metro_di(a.progressiva, g.progressiva[i]), it->second});
  }
  // At least two heights are needed before pendenze_da_quote has anything to grade between.
  if (q.size() >= 2) {
    l.pendenze = pendenze_da_quote(q, l.lunghezza);
    return "pendenze dalle quote ele di " + std::to_string(q.size()) + " nodi";
  }
  q.clear();
  if (!o.quote.empty()) {
    const linea_piana traccia(g.punti);
    // Samples every 50 m along the drawn track, and the first tile that has a height at the point
    // wins. Points that fall outside every tile or on a void add nothing.
    for (double c = 0; c <= g.lunghezza(); c += 50) {
      const luogo dove = g.piano.inverso(traccia.punto(c));
      for (const tessera_hgt& t : o.quote) {
        if (const auto h = t.quota(dove)) {
          q.push_back({metro_di(a.progressiva, c), *h});
          break;
        }
      }
    }
    if (q.size() >= 2) {
      l.pendenze = pendenze_da_quote(q, l.lunghezza);
      return "pendenze dai file di quota (" + std::to_string(q.size()) + " punti)";
    }
  }
  // `l.pendenze` is left as it was, and the note tells the author why.
  return "nessuna quota nei dati: linea in piano";
}

}  // namespace

std::string compila_in_memoria(const risultato_importazione& r, std::vector<punto_piano>& piano) {
  const nomi_file n{r.nome_linea, r.nome_treno};
  disco_memoria sorgenti;
  sorgenti.file[n.sorgente_linea()] = r.testi.linea;
  sorgenti.file[n.sorgente_treno()] = r.testi.treno;
  disco_memoria uscita;
  std::ostringstream err;
  // Any text in `err`, including a warning, counts as failure, even when the tool reports success.
  const esito_strumento e = compila_sorgenti(sorgenti, uscita, n.nome_linea, n.nome_treno, "", err);
  if (e != esito_strumento::fatto || !err.str().empty())
    return "i sorgenti importati non si compilano puliti: " + err.str();
  tracciato t;
  // decodifica_piano is treated as failing when it returns true.
  if (decodifica_piano(uscita.file[n.linea_compilata()], t))
    return "il piano compilato non si rilegge";
  // Reads metres up to two before the plan's end, and never past the line's length. A negative end
  // gives an empty plan.
  const int32_t fine = std::min(t.fine() - 2, r.linea.lunghezza);
  piano.reserve(static_cast<size_t>(std::max(fine, 0)) + 1);
  for (int32_t m = 0; m <= fine; ++m) piano.push_back({t.valore(m, 0), t.valore(m, 1)});
  return {};
}

// Example: "Sant'Anna  Nord" gives "Sant_Anna_Nord". Leading separators add nothing because `r` is
// still empty, and runs of separators collapse into one "_".
std::string identificatore(std::string_view nome) {
  std::string r;
  for (const char c : nome_un_byte(nome)) {
    const bool buono = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (buono) {
      r += c;
    } else if (!r.empty() && r.back() != '_') {
      r += '_';
    }
  }
  while (!r.empty() && r.back() == '_') r.pop_back();
  return r.empty() ? std::string("linea") : r;
}

// Example: "8:05" gives 29100. "08:5" (one minute digit), "24:00", "8:05x" and "-1:00" are all
// refused.
std::optional<int32_t> leggi_ora(std::string_view testo) {
  const size_t due_punti = testo.find(':');
  if (due_punti == std::string_view::npos) return std::nullopt;
  int ore = -1, minuti = -1;
  const auto a = testo.substr(0, due_punti), b = testo.substr(due_punti + 1);
  const auto [fa, ea] = std::from_chars(a.data(), a.data() + a.size(), ore);
  const auto [fb, eb] = std::from_chars(b.data(), b.data() + b.size(), minuti);
  // Requiring each number to consume its whole part rejects trailing text that from_chars would
  // otherwise ignore.
  if (ea != std::errc{} || eb != std::errc{} || fa != a.data() + a.size() ||
      fb != b.data() + b.size() || a.empty() || b.size() != 2 || ore < 0 || ore > 23 ||
      minuti < 0 || minuti > 59)
    return std::nullopt;
  return ore * 3600 + minuti * 60;
}

risultato_importazione importa_da_dati(const dati_osm& d, const opzioni_importazione& o) {
  // The stations asked for, each snapped to its nearest track.
  std::vector<std::string> nomi{o.da};
  nomi.insert(nomi.end(), o.via.begin(), o.via.end());
  nomi.push_back(o.a);
  const grafo_ferroviario grafo(d);
  std::vector<int64_t> nodi;
  std::vector<size_t> stazioni;
  for (const std::string& n : nomi) {
    const esito_stazione s = cerca_stazione(d, n);
    if (s.candidate.empty()) return fallita(s.errore);
    int64_t nodo = -1;
    size_t scelta = s.candidate.front();
    // Candidates are tried in cerca_stazione's order, and the first within reach of a track wins.
    // If none is in reach, the function fails below.
    for (const size_t c : s.candidate) {
      nodo = grafo.nodo_vicino(d.stazioni[c].dove);
      scelta = c;
      if (nodo >= 0) break;
    }
    if (nodo < 0)
      return fallita("la stazione " + nome_un_byte(n) + " non ha binari entro " +
                     std::to_string(static_cast<int>(distanza_massima_stazione)) + " m");
    nodi.push_back(nodo);
    stazioni.push_back(scelta);
  }
  for (size_t i = 0; i + 1 < nodi.size(); ++i) {
    // Two consecutive stations on the same node would make a leg with no track between them.
    if (nodi[i] == nodi[i + 1])
      return fallita("le stazioni " + nome_un_byte(nomi[i]) + " e " + nome_un_byte(nomi[i + 1]) +
                     " stanno sullo stesso punto del binario");
  }
  const esito_percorso p = grafo.percorso(nodi, nomi);
  if (!p.errore.empty()) return fallita(p.errore);
  // A route that turns back on itself cannot be one plan.
  for (size_t i = 0; i + 1 < p.passi.size(); ++i) {
    // If step i+1 ends where step i began, the route reverses at step i's end node, and one plan
    // cannot hold that.
    if (p.passi[i + 1].a == p.passi[i].da)
      return fallita("il percorso torna indietro sui suoi passi (regresso) presso il nodo " +
                     std::to_string(d.id_nodi[static_cast<size_t>(p.passi[i].a)]) +
                     ": una linea importata va in un solo senso");
  }
  const percorso_geometrico g = geometria(d, p.passi);
  std::vector<tappa> tappe;
  for (size_t i = 0, k = 0; i < nodi.size(); ++i) {
    while (k < g.nodi.size() && g.nodi[k] != nodi[i]) ++k;
    tappe.push_back({stazioni[i], std::min(k, g.nodi.size() - 1)});
  }
  const linea_piana traccia(g.punti);
  // Accepted drawn lengths run from 1000 m to 900 km.
  if (traccia.lunghezza() < 1000)
    return fallita("le stazioni distano solo " +
                   std::to_string(static_cast<int>(traccia.lunghezza())) +
                   " m di binario: una linea ne vuole almeno 1000");
  if (traccia.lunghezza() > 900000)
    return fallita("percorso di " + std::to_string(static_cast<int>(traccia.lunghezza() / 1000)) +
                   " km: una linea ne ha al piu' 900");
  // Enough plan for the drawn track and what runs past the last station.
  const auto metri = static_cast<int32_t>(traccia.lunghezza() * 1.02) + 2000;
  const adattamento a = adatta_curve(traccia, metri);

  esito_righe righe = componi_righe(d, g, a, tappe);
  if (!righe.errore.empty()) return fallita(righe.errore);
  risultato_importazione r;
  r.linea = std::move(righe.linea);
  r.note = std::move(righe.note);
  r.lunghezza_osm = traccia.lunghezza();
  for (const riga_curva& c : a.righe) {
    // Curve rows that start at or past the line's length are dropped, since the plan was fitted
    // longer than the line.
    if (c.inizio < r.linea.lunghezza) r.linea.curve.push_back(c);
  }
  // A line drawn all straight: a line with no curve row is what the compiler
  // warns an author about, so one metre of the widest class closes the line,
  // past its last station, where it moves nothing a train runs on.
  if (r.linea.curve.empty()) {
    r.linea.curve.push_back({r.linea.lunghezza - 10, 1, 1, false});
    r.linea.nota_curve = "linea tutta rettilinea: un metro di curva 1 a fine linea";
  }
  r.linea.nota_pendenze = quote_del_percorso(d, g, a, o, r.linea);
  calcola_orario(r.linea, o.partenza);
  const std::string da = nome_stazione(d.stazioni[stazioni.front()]);
  const std::string verso = nome_stazione(d.stazioni[stazioni.back()]);
  // The default name joins the first and last station, for example "Torino" and "Milano" give
  // "Torino_Milano".
  r.nome_linea = o.nome_linea.value_or(identificatore(da) + "_" + identificatore(verso));
  r.nome_treno = o.nome_treno.value_or(std::string(treno_predefinito_importato));
  r.testi = scrivi_sorgenti(r.linea, "importata da OpenStreetMap");
  std::vector<punto_piano> piano;
  // The measurement runs only on a plan that compiled with no message.
  if (std::string e = compila_in_memoria(r, piano); !e.empty()) return fallita(e);
  r.adattamento = misura_adattamento(piano, traccia);
  return r;
}

risultato_importazione importa_linea(const estratto_osm& e, const opzioni_importazione& o) {
  esito_lettura l = leggi_osm(e);
  // A read failure carries its own reason, which fallita flattens to one line.
  if (!l.dati) return fallita(l.errore);
  return importa_da_dati(*l.dati, o);
}

}  // namespace scenario::importa
