/*
 * Builds the imported line's rows from the map data along one route. componi_righe runs a
 * compositore whose steps must go in order: stations set the line's length, which clips limits,
 * tunnels, signs and signals, and every object claims cells in one shared celle so that later
 * objects avoid earlier ones. Stations come first, then speed limits, tunnel spans and bridge
 * signs, then boards and signs in free cells, then signals, and last the kilometric origin from
 * milestones. Positions go from route chainage to plan metres and snap to 50 m cells; dropped
 * objects are reported in the notes.
 */
#include "importa/righe_importate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "importa/nomi.h"
#include "importa/stazioni.h"

namespace scenario::importa {

namespace {

// Grid step in metres; every placed position is a multiple of it.
constexpr int32_t cella = 50;
constexpr int32_t distanza_aree = 350;  // the compiler's least gap between station areas
constexpr int32_t primo_segnale = 325;  // no signal before this position

std::string valore(const etichette& t, std::string_view k) {
  const auto it = t.find(k);
  return it == t.end() ? std::string() : it->second;
}

// Three roundings to the grid, nearest, down and up; for example, 1274 m gives 1250, 1250 and
// 1300.
int32_t a_cella(double m) { return static_cast<int32_t>(std::nearbyint(m / cella)) * cella; }
int32_t giu(double m) { return static_cast<int32_t>(std::floor(m / cella)) * cella; }
int32_t su(double m) { return static_cast<int32_t>(std::ceil(m / cella)) * cella; }

// The grid cells the objects take, as the compiler places them: tunnel
// markers, station points, boards, signs, signals. An object that finds its
// cell taken moves to the nearest free one (earlier first), up to 200 m.
class celle {
 public:
  // Cell number of a position: 0–49 m is cell 1 and 50–99 m is cell 2.
  static int32_t di(int32_t p) { return p / cella + 1; }
  void occupa(int32_t c) { prese_.insert(c); }
  bool libera(int32_t c) const { return !prese_.contains(c); }
  // Tries p, then p−50 and p+50, out to ±200 m, skipping positions outside [minimo, massimo]; it
  // claims and returns the first free one, or none after all nine fail. For example, with 1000
  // taken it tries 950, then 1050.
  std::optional<int32_t> posa(int32_t p, int32_t minimo, int32_t massimo) {
    for (int32_t passo = 0; passo <= 200; passo += cella) {
      for (const int32_t q : {p - passo, p + passo}) {
        if (q < minimo || q > massimo || !libera(di(q))) continue;
        occupa(di(q));
        return q;
      }
    }
    return std::nullopt;
  }

 private:
  std::set<int32_t> prese_;
};

// A station found along the route: its chainage, its index into d.stazioni, and whether the user
// named it.
struct candidata {
  double progressiva;
  size_t stazione;
  bool chiesta;
  tipo_stazione tipo;
};

bool e_fermata(const oggetto_osm& s) { return valore(s.tag, "railway") == "halt"; }

// The longest platform within 300 m of the station and 60 m of the route sets the area: 50 is
// added, the sum is rounded up to 100 m and clamped to 200..800. For example, a 240 m platform
// gives ceil(290/100)·100 = 300.
int32_t area_da_banchine(const dati_osm& d, const percorso_geometrico& g, const oggetto_osm& s) {
  double piu_lunga = 0;
  for (const oggetto_osm& b : d.banchine) {
    if (b.lunghezza <= 0 || distanza_metri(b.dove, s.dove) > 300) continue;
    if (g.proietta(b.dove).distanza > 60) continue;
    piu_lunga = std::max(piu_lunga, b.lunghezza);
  }
  if (piu_lunga <= 0) return e_fermata(s) ? area_fermata : area_stazione;
  const auto a = static_cast<int32_t>(std::ceil((piu_lunga + 50) / 100)) * 100;
  return std::clamp(a, 200, 800);
}

// Each group is centred in brackets of one common width, the longest group plus two and at least
// 6, with any odd space on the right. For example, "1200 m." beside "Galleria" becomes "( 1200 m.
// )".
std::string testo_cartello(const std::vector<std::string>& gruppi) {
  size_t larghezza = 6;
  for (const std::string& g : gruppi) larghezza = std::max(larghezza, g.size() + 2);
  std::string r;
  for (const std::string& g : gruppi) {
    const size_t spazio = larghezza - g.size();
    r += "(" + std::string(spazio / 2, ' ') + g + std::string(spazio - spazio / 2, ' ') + ")";
  }
  return r;
}

// Only the bytes a–z change; every other byte passes through unchanged.
std::string maiuscolo(std::string t) {
  for (char& c : t) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return t;
}

// A span of the route on ways with a tag (tunnels, bridges), in chainage.
struct tratto_osm {
  double da, a;
  std::string nome;
  bool viadotto;
};

// Joins consecutive route steps whose way passes vale into spans of chainage. A step that starts
// within 1 m of the last span's end extends it when it is unnamed or has the same name. The
// viaduct flag comes from a span's first step. progressiva has an entry for each node, one more
// than the steps.
template <typename prova>
std::vector<tratto_osm> tratti(const dati_osm& d, const percorso_geometrico& g, prova vale,
                               std::string_view chiave_nome) {
  std::vector<tratto_osm> r;
  for (size_t i = 0; i < g.passi.size(); ++i) {
    const via_ferrata& v = d.vie[g.passi[i].via];
    if (!vale(v)) continue;
    const double da = g.progressiva[i], a = g.progressiva[i + 1];
    std::string nome = valore(v.tag, chiave_nome);
    if (!r.empty() && r.back().a >= da - 1 && (nome.empty() || nome == r.back().nome)) {
      r.back().a = a;
      continue;
    }
    r.push_back({da, a, nome, valore(v.tag, "bridge") == "viaduct"});
  }
  return r;
}

// Any value other than empty or "no" counts, so "culvert" and "building_passage" qualify too.
bool si(const std::string& v) { return !v.empty() && v != "no"; }

struct compositore {
  const dati_osm& d;
  const percorso_geometrico& g;
  const adattamento& a;
  const std::vector<tappa>& tappe;
  esito_righe r;
  celle occupate;

  int32_t metro(double c) const { return metro_di(a.progressiva, c); }

  bool stazioni() {
    std::vector<candidata> c;
    std::set<size_t> chieste;
    for (size_t i = 0; i < tappe.size(); ++i) {
      // The first requested stop is the departure and the last is the arrival; those in between
      // are halts or stations by their railway tag.
      const tipo_stazione t = i == 0                                     ? tipo_stazione::partenza
                              : i + 1 == tappe.size()                    ? tipo_stazione::arrivo
                              : e_fermata(d.stazioni[tappe[i].stazione]) ? tipo_stazione::fermata
                                                                         : tipo_stazione::stazione;
      c.push_back({g.progressiva[tappe[i].nodo], tappe[i].stazione, true, t});
      chieste.insert(tappe[i].stazione);
    }
    const double fine = g.lunghezza();
    for (size_t s = 0; s < d.stazioni.size(); ++s) {
      if (chieste.contains(s)) continue;
      const linea_piana::vicino v = g.proietta(d.stazioni[s].dove);
      // Other stations must lie within 150 m of the track and at least 1 m from either end of the
      // route.
      if (v.distanza > distanza_stazione_dal_binario || v.s < 1 || v.s > fine - 1) continue;
      c.push_back({v.s, s, false,
                   e_fermata(d.stazioni[s]) ? tipo_stazione::fermata : tipo_stazione::stazione});
    }
    // The sort is stable, so at equal chainage a requested stop stays ahead of the other stations,
    // having been pushed first.
    std::stable_sort(c.begin(), c.end(), [](const candidata& x, const candidata& y) {
      return x.progressiva < y.progressiva;
    });
    // One row per station: a node and an area of one name, or two mappings
    // of it, within 500 m are one station (the one asked for, else the first).
    std::vector<candidata> uniche;
    for (const candidata& x : c) {
      const std::string n = nome_piegato(nome_stazione(d.stazioni[x.stazione]));
      bool doppia = false;
      for (candidata& y : uniche) {
        if (std::abs(y.progressiva - x.progressiva) > 500 ||
            nome_piegato(nome_stazione(d.stazioni[y.stazione])) != n)
          continue;
        doppia = true;
        // A requested duplicate replaces an unrequested one in place; the scan goes on, so x can
        // match several kept entries.
        if (x.chiesta && !y.chiesta) y = x;
      }
      if (!doppia) uniche.push_back(x);
    }
    std::vector<bool> chiesta;
    for (const candidata& x : uniche) {
      const oggetto_osm& o = d.stazioni[x.stazione];
      stazione_importata s;
      s.nome = nome_un_byte(nome_stazione(o));
      s.tipo = x.tipo;
      // The departure is pinned to metre 0; every other station snaps to the nearest cell.
      s.posizione = s.tipo == tipo_stazione::partenza ? 0 : a_cella(metro(x.progressiva));
      s.lunghezza = area_da_banchine(d, g, o);
      s.sosta = s.tipo == tipo_stazione::fermata    ? sosta_fermata
                : s.tipo == tipo_stazione::stazione ? sosta_stazione
                                                    : 0;
      auto& l = r.linea.stazioni;
      // The compiler wants 350 m between areas: a station of the file that
      // is too close gives way to one asked for; two asked for are an error.
      const auto troppo_vicina = [&l, &s] {
        return !l.empty() && s.posizione - s.lunghezza / 2 <
                                 l.back().posizione + l.back().lunghezza / 2 + distanza_aree;
      };
      // chiesta mirrors l entry by entry; troppo_vicina is false on an empty l, so chiesta.back()
      // is never read there.
      while (x.chiesta && troppo_vicina() && !chiesta.back()) {
        r.note.push_back("stazione " + l.back().nome + " omessa: troppo vicina a " + s.nome);
        l.pop_back();
        chiesta.pop_back();
      }
      if (troppo_vicina()) {
        if (!x.chiesta) {
          r.note.push_back("stazione " + s.nome + " omessa: troppo vicina a " + l.back().nome);
          continue;
        }
        r.errore = "le stazioni " + l.back().nome + " e " + s.nome +
                   " sono troppo vicine sul percorso per due aree di stazione (350 m tra le aree)";
        return false;
      }
      l.push_back(s);
      chiesta.push_back(x.chiesta);
    }
    // The compiler holds 78 stations: those met on the way go first, halts
    // before stations, from the end of the line.
    for (const bool fermate : {true, false}) {
      auto& l = r.linea.stazioni;
      for (size_t i = l.size(); i-- > 0 && l.size() > 78;) {
        if (chiesta[i] || (l[i].tipo == tipo_stazione::fermata) != fermate) continue;
        r.note.push_back("stazione " + l[i].nome + " omessa: piu' di 78 stazioni");
        l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
        chiesta.erase(chiesta.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    if (r.linea.stazioni.size() > 78) {
      r.errore = "piu' di 78 stazioni chieste con --via";
      return false;
    }
    for (const stazione_importata& s : r.linea.stazioni) {
      // The station point, in the cell before the area's end.
      const int32_t fine_area = s.posizione + s.lunghezza / 2;
      // Claims cell round(end/50 − 1). For example, an area ending at 2200 claims cell 43, which
      // di gives for positions 2100–2149.
      occupate.occupa(static_cast<int32_t>(std::nearbyint(fine_area / 50.0 - 1)));
    }
    const stazione_importata& ultima = r.linea.stazioni.back();
    // The line runs at least 500 m past the last station point and 200 m past its area, rounded
    // up. For example, a last station at 20000 with area 400 gives max(500, 400), so the line ends
    // at 20500.
    r.linea.lunghezza = su(ultima.posizione + std::max(500, ultima.lunghezza / 2 + 200));
    return true;
  }

  void limiti() {
    // The limit of each step in the direction of travel; 0 where unknown.
    std::vector<int32_t> v(g.passi.size(), 0);
    // Values that name no speed ("signals", "none", "IT:rail", "80;100"):
    // the stretch is unknown, and the user is told which were met.
    std::vector<std::string> senza_numero;
    for (size_t i = 0; i < g.passi.size(); ++i) {
      const via_ferrata& w = d.vie[g.passi[i].via];
      const std::string verso =
          valore(w.tag, g.passi[i].avanti ? "maxspeed:forward" : "maxspeed:backward");
      const std::string ambo = valore(w.tag, "maxspeed");
      // A direction-specific tag wins when it names a speed; otherwise the plain maxspeed is used.
      int32_t x = leggi_maxspeed(verso);
      if (x == 0) x = leggi_maxspeed(ambo);
      const std::string& testo = verso.empty() ? ambo : verso;
      // At most five distinct unreadable texts are kept for the note.
      if (x == 0 && !testo.empty() && senza_numero.size() < 5 &&
          std::find(senza_numero.begin(), senza_numero.end(), testo) == senza_numero.end())
        senza_numero.push_back(testo);
      v[i] = x;
    }
    if (!senza_numero.empty()) {
      std::string elenco;
      // Each folded as names are (no control bytes; commas become spaces).
      for (const std::string& t : senza_numero)
        elenco += (elenco.empty() ? "" : ", ") + nome_un_byte(t);
      r.note.push_back("maxspeed senza una velocita' (" + elenco + "): vale il limite precedente");
    }
    // Unknown stretches take the limit before them, the first known one at the start.
    int32_t noto = 0;
    for (const int32_t x : v) {
      if (x > 0) {
        noto = x;
        break;
      }
    }
    if (noto == 0) {
      noto = velocita_predefinita;
      r.note.push_back("nessun maxspeed sul percorso: " + std::to_string(velocita_predefinita) +
                       " km/h");
    }
    // Each unknown step takes the last known value; leading unknown steps take the first known
    // one.
    for (int32_t& x : v) {
      if (x == 0) x = noto;
      noto = x;
    }
    auto& l = r.linea.limiti;
    for (size_t i = 0; i < v.size(); ++i) {
      if (!l.empty() && l.back().velocita == v[i]) continue;
      if (l.empty()) {
        l.push_back({0, v[i]});
        continue;
      }
      // A lower limit holds from the cell before the change, a higher one
      // from the cell after; two changes in one cell leave the lower there.
      const double m = metro(g.progressiva[i]);
      const bool piu_bassa = v[i] < l.back().velocita;
      int32_t p = piu_bassa ? giu(m) : su(m);
      if (p <= l.back().posizione) {
        if (piu_bassa) {
          l.back().velocita = v[i];
          continue;
        }
        p = l.back().posizione + cella;
      }
      // A change at or past the line's end is dropped, together with every later one.
      if (p >= r.linea.lunghezza) break;
      l.push_back({p, v[i]});
    }
    // Equal neighbours after merging are one limit.
    std::vector<limite_velocita> uniti;
    for (const limite_velocita& x : l) {
      if (uniti.empty() || uniti.back().velocita != x.velocita) uniti.push_back(x);
    }
    l = uniti;
  }

  void gallerie_e_ponti() {
    const auto gallerie = tratti(
        d, g, [](const via_ferrata& v) { return si(valore(v.tag, "tunnel")); }, "tunnel:name");
    auto& m = r.linea.gallerie;
    std::vector<std::pair<int32_t, std::string>> nomi;
    for (const tratto_osm& t : gallerie) {
      // Spans widen outward to whole cells; a span that is empty after rounding, or that starts
      // past the end, is skipped.
      const int32_t da = giu(metro(t.da)), a = su(metro(t.a));
      if (a <= da || da >= r.linea.lunghezza) continue;
      // Spans must not touch: one that reaches the next is joined to it.
      if (!m.empty() && da <= m.back().fine) {
        m.back().fine = std::max(m.back().fine, a);
        continue;
      }
      m.push_back({da, std::min(a, r.linea.lunghezza)});
      nomi.push_back({da, t.nome});
    }
    // At most 80 spans: the nearest neighbours are joined.
    while (m.size() > 80) {
      size_t k = 0;
      for (size_t i = 1; i + 1 < m.size(); ++i) {
        if (m[i + 1].inizio - m[i].fine < m[k + 1].inizio - m[k].fine) k = i;
      }
      m[k].fine = m[k + 1].fine;
      m.erase(m.begin() + static_cast<std::ptrdiff_t>(k) + 1);
      nomi.erase(nomi.begin() + static_cast<std::ptrdiff_t>(k) + 1);
      r.note.push_back("due gallerie unite: piu' di 80 tratti");
    }
    // Markers every 200 m inside each span, as the compiler puts them.
    for (const tratto_montagna& t : m) {
      // Claims every fourth cell, from the third after the start cell up to the cell before the
      // end. For example, a span 1000–2000 gives cells 23, 27, 31, 35 and 39.
      const auto prima = static_cast<int32_t>(std::nearbyint(t.inizio / 50.0));
      const auto ultima = static_cast<int32_t>(std::nearbyint(t.fine / 50.0 - 1));
      for (int32_t k = prima + 3; k <= ultima; k += 4) occupate.occupa(k);
    }
    for (size_t i = 0; i < m.size(); ++i) {
      std::vector<std::string> gruppi{"Galleria"};
      if (!nomi[i].second.empty()) gruppi.push_back(maiuscolo(nome_un_byte(nomi[i].second)));
      gruppi.push_back(std::to_string(m[i].fine - m[i].inizio) + " m.");
      // Signs are queued one cell before the tunnel mouth and placed after the speed boards have
      // their cells.
      cartelli_in_attesa.push_back({m[i].inizio - cella, testo_cartello(gruppi)});
    }
    const auto ponti = tratti(
        d, g, [](const via_ferrata& v) { return si(valore(v.tag, "bridge")); }, "bridge:name");
    for (const tratto_osm& t : ponti) {
      // Bridges of less than 50 m (culverts, underpasses) get no sign.
      if (t.a - t.da < 50) continue;
      // A viaduct when tagged bridge=viaduct or at least 100 m long; otherwise a bridge.
      std::vector<std::string> gruppi{t.viadotto || t.a - t.da >= 100 ? "Viadotto" : "Ponte"};
      if (!t.nome.empty()) gruppi.push_back(maiuscolo(nome_un_byte(t.nome)));
      cartelli_in_attesa.push_back({giu(metro(t.da)) - cella, testo_cartello(gruppi)});
    }
    std::stable_sort(
        cartelli_in_attesa.begin(), cartelli_in_attesa.end(),
        [](const cartello& x, const cartello& y) { return x.posizione < y.posizione; });
  }
  // Tunnel and bridge signs, sorted by position, waiting for tabelle_e_cartelli to place them.
  std::vector<cartello> cartelli_in_attesa;

  void tabelle_e_cartelli() {
    const int32_t massimo = r.linea.lunghezza;
    for (size_t i = 1; i < r.linea.limiti.size(); ++i) {
      // One board for each limit after the first, at cell 50 or later. A board with no free cell
      // still gets −1, so entry i−1 of tabelle matches limit i.
      const auto p = occupate.posa(r.linea.limiti[i].posizione, cella, massimo);
      if (!p) {
        r.note.push_back("tabella di velocita' a " + std::to_string(r.linea.limiti[i].posizione) +
                         " m omessa: nessuna cella libera");
        r.linea.tabelle.push_back(-1);
        continue;
      }
      r.linea.tabelle.push_back(*p);
    }
    // Stations and signs share the compiler's table of 78 rows.
    const size_t posti = 78 - std::min<size_t>(78, r.linea.stazioni.size());
    for (const cartello& c : cartelli_in_attesa) {
      if (r.linea.cartelli.size() >= std::min<size_t>(posti, 80)) {
        r.note.push_back("cartello " + c.testo + " omesso: tabella piena");
        continue;
      }
      // A sign queued before 50 m moves to 50; a sign with no free cell is dropped without a note.
      const auto p = occupate.posa(std::max(c.posizione, cella), cella, massimo);
      if (!p) continue;
      r.linea.cartelli.push_back({*p, c.testo});
    }
    std::stable_sort(
        r.linea.cartelli.begin(), r.linea.cartelli.end(),
        [](const cartello& x, const cartello& y) { return x.posizione < y.posizione; });
  }

  // Is position p just after a station point (its departure side)?
  bool in_partenza(int32_t p) const {
    for (const stazione_importata& s : r.linea.stazioni) {
      // Covers the span from the station point to 200 m past its area's end.
      if (p >= s.posizione && p <= s.posizione + s.lunghezza / 2 + 200) return true;
    }
    return false;
  }

  void segnali() {
    std::map<int64_t, size_t> per_nodo;
    // Signals are indexed by node id; a repeated id keeps the last one.
    for (size_t i = 0; i < d.segnali.size(); ++i) per_nodo[d.segnali[i].id] = i;
    std::vector<int32_t> posizioni;
    for (size_t i = 0; i < g.nodi.size(); ++i) {
      const auto it = per_nodo.find(d.id_nodi[static_cast<size_t>(g.nodi[i])]);
      if (it == per_nodo.end()) continue;
      const etichette& t = d.segnali[it->second].tag;
      // Step i leaves node i; a signal on the last node uses the last step's direction.
      const passo_percorso& p = g.passi[std::min(i, g.passi.size() - 1)];
      const std::string verso = valore(t, "railway:signal:direction");
      // An untagged direction or "both" faces the train; "forward" and "backward" are compared
      // with the step's direction along its way.
      const bool di_fronte = verso.empty() || verso == "both" || (verso == "forward" && p.avanti) ||
                             (verso == "backward" && !p.avanti);
      if (!di_fronte) continue;
      // Main (or combined) signals only: distant ones are the approach marks
      // the compiler puts before every signal.
      bool tipo_detto = false, principale = false;
      for (const auto& [k, v] : t) {
        // Only keys railway:signal:<type> with no further colon count; offset 15 is just past that
        // prefix. A signal with no such key is taken as a main signal.
        if (!k.starts_with("railway:signal:") || k == "railway:signal:direction" ||
            k.find(':', 15) != std::string::npos)
          continue;
        tipo_detto = true;
        if (k == "railway:signal:main" || k == "railway:signal:combined") principale = true;
      }
      if (tipo_detto && !principale) continue;
      posizioni.push_back(a_cella(metro(g.progressiva[i])));
    }
    if (posizioni.empty()) {
      r.linea.segnali_predefiniti = true;
      posizioni = layout_predefinito();
    }
    // Sorted so that earlier signals claim cells first; none goes before 325 m.
    std::sort(posizioni.begin(), posizioni.end());
    for (const int32_t p : posizioni) {
      const auto q = occupate.posa(p, primo_segnale, r.linea.lunghezza);
      if (!q) continue;
      r.linea.segnali.push_back(
          {*q, in_partenza(*q) ? tipo_segnale::partenza : tipo_segnale::avviso_ingresso});
    }
    std::sort(r.linea.segnali.begin(), r.linea.segnali.end(),
              [](const segnale_importato& x, const segnale_importato& y) {
                return x.posizione < y.posizione;
              });
  }

  // Where the data has no signal: an entry signal 300 m before each station's
  // area after the first, an exit signal 50 m past each area before the
  // last, and block signals at most 3 km apart between them.
  std::vector<int32_t> layout_predefinito() const {
    std::vector<int32_t> p;
    const auto& s = r.linea.stazioni;
    for (size_t i = 0; i < s.size(); ++i) {
      if (i > 0) {
        // For example, areas of 400 m at 0 and 10000 give an exit at 250 and an entry at 9500. The
        // gap of 9250 splits into 4 parts, giving block signals rounded up to 2600, 4900 and 7200.
        const int32_t ingresso = s[i].posizione - s[i].lunghezza / 2 - 300;
        const int32_t uscita = s[i - 1].posizione + s[i - 1].lunghezza / 2 + 50;
        // Signals go only where the entry lies more than 300 m after the previous exit.
        if (ingresso > uscita + 300) {
          const int32_t tratto = ingresso - uscita;
          const int32_t n = (tratto + distanza_blocco - 1) / distanza_blocco;
          for (int32_t k = 1; k < n; ++k)
            p.push_back(su(uscita + static_cast<double>(tratto) * k / n));
          p.push_back(giu(ingresso));
        }
      }
      if (i + 1 < s.size()) p.push_back(su(s[i].posizione + s[i].lunghezza / 2 + 50));
    }
    return p;
  }

  void origine() {
    std::vector<std::pair<double, double>> cippi;  // route metre, value in metres
    for (const oggetto_osm& c : d.cippi) {
      const auto v = leggi_posizione_km(valore(c.tag, "railway:position"));
      if (!v) continue;
      const linea_piana::vicino x = g.proietta(c.dove);
      // Only milestones within 30 m of the track and inside the route count.
      if (x.distanza > 30 || x.s < 0 || x.s > g.lunghezza()) continue;
      cippi.push_back({static_cast<double>(metro(x.s)), *v});
    }
    if (cippi.empty()) return;
    std::sort(cippi.begin(), cippi.end());
    // Descending when the last milestone along the route reads less than the first.
    const bool discendente = cippi.size() >= 2 && cippi.back().second < cippi.front().second;
    double somma = 0;
    // Each milestone estimates the value at metre 0, v−m ascending or v+m descending, and the mean
    // snaps to a cell. For example, 12345 m read at plan metre 2000 gives 10345, which snaps to
    // 10350.
    for (const auto& [m, v] : cippi) somma += discendente ? v + m : v - m;
    r.linea.origine = {a_cella(somma / static_cast<double>(cippi.size())), discendente};
  }
};

}  // namespace

// Leading spaces are skipped. The value must be a whole number from 1 to 1000, followed by
// nothing, km/h, kmh or mph, so "80;100" and "none" give 0. For example, "80 mph" is 128.75 km/h
// and becomes 125.
int32_t leggi_maxspeed(std::string_view testo) {
  while (!testo.empty() && testo.front() == ' ') testo.remove_prefix(1);
  int32_t v = 0;
  const auto [fine, ec] = std::from_chars(testo.data(), testo.data() + testo.size(), v);
  if (ec != std::errc{} || v <= 0 || v > 1000) return 0;
  std::string_view resto(fine, static_cast<size_t>(testo.data() + testo.size() - fine));
  while (!resto.empty() && resto.front() == ' ') resto.remove_prefix(1);
  double kmh = v;
  if (resto == "mph") {
    kmh = v * 1.609344;
  } else if (!resto.empty() && resto != "km/h" && resto != "kmh") {
    return 0;
  }
  const auto r = static_cast<int32_t>(std::floor(kmh / 5)) * 5;
  // The clamp lifts tiny values, so "3" gives 5.
  return std::clamp(r, 5, 500);
}

std::optional<double> leggi_posizione_km(std::string_view testo) {
  std::string t(testo);
  // A decimal comma is read as a point.
  std::replace(t.begin(), t.end(), ',', '.');
  double km = 0;
  const auto [fine, ec] = std::from_chars(t.data(), t.data() + t.size(), km);
  if (ec != std::errc{} || !std::isfinite(km) || std::abs(km) > 100000) return std::nullopt;
  double metri = km * 1000;
  std::string_view resto(fine, static_cast<size_t>(t.data() + t.size() - fine));
  if (!resto.empty()) {
    // "12.3+45": 45 m past the 12.3 km mark.
    if (resto.front() != '+') return std::nullopt;
    double piu = 0;
    const auto [f2, e2] = std::from_chars(resto.data() + 1, resto.data() + resto.size(), piu);
    if (e2 != std::errc{} || f2 != resto.data() + resto.size() || !std::isfinite(piu) ||
        piu > 100000)
      return std::nullopt;
    metri += piu;
  }
  return metri;
}

esito_righe componi_righe(const dati_osm& d, const percorso_geometrico& g, const adattamento& a,
                          const std::vector<tappa>& tappe) {
  compositore c{d, g, a, tappe, {}, {}, {}};
  // A station failure returns the partial result with errore set, and the later steps are skipped.
  if (!c.stazioni()) return std::move(c.r);
  c.limiti();
  c.gallerie_e_ponti();
  c.tabelle_e_cartelli();
  c.segnali();
  c.origine();
  return std::move(c.r);
}

}  // namespace scenario::importa
