/*
 * Collects every object along the route into one list for the page's table. Entries come from
 * three sources: the station and kilometric-origin rows of the scenario table; each grid cell,
 * through da_cella; and the tunnels, mountain spans and the gradient, speed-limit and adhesion
 * steps. A final stable sort by metre leaves entries at the same position in that gathering order.
 * Grid and profile entries also get their cell words and cell index; the helpers here only format
 * values as text.
 */
#include "strumenti/disegni/oggetti.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "compiler/luogo_cella.h"
#include "compiler/misure_griglia.h"
#include "strumenti/disegni/montagne.h"
#include "strumenti/letture/nomi_tipi.h"

namespace scenario {

namespace {

std::string n(int64_t v) { return std::to_string(v); }

// A board stores vd / 5 + vs * 20: "vs/vd km/h" while vd < 100.
std::string velocita_cartello(int16_t v) {
  if (v < 0) return n(v);
  // Example: v = 1618 gives 1618 / 20 = 80 and 1618 % 20 = 18, and 18 * 5 = 90, so the text is
  // "80/90 km/h"; the second part can be at most 95.
  return n(v / 20) + "/" + n(v % 20 * 5) + " km/h";
}

// A time of day in seconds as hh:mm:ss.
std::string ora(int32_t secondi) {
  if (secondi < 0) return n(secondi) + " s";
  auto due = [](int32_t x) { return std::string(x < 10 ? "0" : "").append(std::to_string(x)); };
  // 3725 s gives "01:02:05". Hours are not wrapped, so 90000 s gives "25:00:00".
  return due(secondi / 3600) + ":" + due(secondi / 60 % 60) + ":" + due(secondi % 60);
}

// A grid cell's object as the table shows it; none for what belongs to
// another entry (a station's point, a slowdown's approach cells, a tunnel's
// markers) or for a free cell.
std::optional<oggetto_linea> da_cella(const cella& c, double metri,
                                      const std::vector<rallentamento_linea>& rallentamenti,
                                      const tabella& righe) {
  // The fields are, in order, metri, fino, tipo, valori, nome, luogo and cella. tipo starts as the
  // cell type's own name, and the cases below that have a better word replace it.
  oggetto_linea o{metri, std::nullopt, std::string(nome_tipo_cella(c.tipo_cella)), {}, {}, {}, -1};
  switch (c.tipo_cella) {
    case segnale:
      o.valori = "s1d1 " + n(c.valore1) + ", s2d2 " + n(c.valore2) + ", s3d3 " + n(c.valore3) +
                 ", rapp*10+sx*3+dx " + n(c.valore4) + ", tempo " + n(c.tempo_segnale);
      return o;
    case inizio_rallentamento:
      o.tipo = "rallentamento";
      o.valori = n(c.valore1) + " km/h";
      for (const rallentamento_linea& r : rallentamenti) {
        // The match is on exact equality with the metre this cell maps to. Only the first matching
        // slowdown sets the end and the length.
        if (r.da == metri) {
          o.fino = r.a;
          o.valori += ", per " + n(static_cast<int64_t>(r.a - r.da)) + " m";
          break;
        }
      }
      return o;
    case fine_rallentamento:
      o.valori = n(c.valore1) + " km/h";
      return o;
    case avviso_rallentamento:
      o.tipo = "avviso di rallentamento";
      o.valori = n(c.valore1) + " km/h";
      return o;
    case indicatore_velocita:
      o.tipo = "indicatore di velocit\u00E0";
      o.valori = "A " + velocita_cartello(c.valore1) + ", B " + velocita_cartello(c.valore2) +
                 ", C " + velocita_cartello(c.valore3) + ", strisce " + n(c.valore4);
      return o;
    case cartello_indicatore:
      o.tipo = "cartello";
      // Only indices from 1 to righe_tabella - 1 are used to look up a row name; any other index
      // is shown as its number instead.
      if (c.valore1 >= 1 && c.valore1 < righe_tabella) {
        o.nome = righe[static_cast<size_t>(c.valore1)].nome;
      } else {
        o.valori = "riga " + n(c.valore1);
      }
      return o;
    case punto_valore:
      o.tipo = "punto codice";
      o.valori = "valore " + n(c.valore1);
      return o;
    case punto_abbattimento:
      o.tipo = "abbattimento";
      return o;
    case cella_libera:
    case approccio_rallentamento:
    case punto_stazione:
    case marcatore_montagna:
      // These kinds produce no entry; their content is listed through the table rows, the slowdown
      // entry and the tunnel and mountain spans.
      return std::nullopt;
    default:
      // Any unknown cell type is shown with its raw type number and all four values.
      o.valori = "tipo " + n(c.tipo_cella) + ", valori " + n(c.valore1) + " " + n(c.valore2) + " " +
                 n(c.valore3) + " " + n(c.valore4);
      return o;
  }
}

// A tunnel's length is its span's; its sign's, where it has one, beside it.
std::string valori_galleria(const tratto_linea& g) {
  const auto metri = [](double x) { return n(static_cast<int64_t>(std::nearbyint(x))) + " m"; };
  // Type 0 is worded as a tunnel with no mountain span; its length is still the span a - da.
  if (g.tipo == 0) return "lunga " + metri(g.a - g.da) + " dal cartello, senza tratto di montagna";
  std::string v =
      "lunga " + metri(g.a - g.da) + ", tratto di montagna " + nome_tipo_montagna(g.tipo);
  if (g.discorde()) v += ", ma il cartello dice " + metri(*g.lunghezza_cartello);
  return v;
}

void profilo(std::vector<oggetto_linea>& r, const std::vector<gradino>& g, const char* tipo,
             const char* unita) {
  for (const gradino& x : g) {
    // The start is truncated to whole metres, and that value is used for the cell words and the
    // cell index.
    const auto da = static_cast<int64_t>(x.da);
    r.push_back({x.da,
                 std::nullopt,
                 tipo,
                 n(static_cast<int64_t>(x.valore)) + unita,
                 {},
                 parole_posizione(uso_cella::profilo, da),
                 cella_per(uso_cella::profilo, da)});
  }
}

}  // namespace

std::string km_testo(double metri) {
  if (!std::isfinite(metri) || std::fabs(metri) > 1e12) return "km ?";
  const auto m = static_cast<int64_t>(std::nearbyint(metri));
  // The magnitude is taken as unsigned so the sign is handled apart. Example: -1234.4 rounds to
  // -1234, which gives a = 1234 and resto "234", so the text is "km -1.234"; 5 m is padded to "km
  // 0.005".
  const uint64_t a = m < 0 ? 0 - static_cast<uint64_t>(m) : static_cast<uint64_t>(m);
  const std::string resto = std::to_string(a % 1000);
  return std::string("km ") + (m < 0 ? "-" : "") + std::to_string(a / 1000) + "." +
         std::string(3 - resto.size(), '0') + resto;
}

std::vector<gradino> aderenze_di(const scenario_compilato& s, double lunghezza) {
  // Each cell's adhesion becomes a double, and gradini_di merges runs of equal values into steps.
  return gradini_di(s, lunghezza, [](const cella& c) { return static_cast<double>(c.aderenza); });
}

std::vector<oggetto_linea> oggetti_di(const scenario_compilato& s, const elementi_linea& e) {
  const double l = e.lunghezza;
  std::vector<oggetto_linea> r;
  for (size_t i = 1; i < s.righe.size(); ++i) {
    const voce_scenario& v = s.righe[i];
    const char* ruolo = ruolo_riga(i, v);
    // Rows with no role, and rows equal to a default-constructed entry, are skipped.
    if (ruolo == nullptr || v == voce_scenario{}) continue;
    const std::string_view ru(ruolo);
    if (ru == "stazione" && v.posizione >= 0 && v.posizione <= l) {
      r.push_back({static_cast<double>(v.posizione),
                   std::nullopt,
                   "stazione",
                   (v.orario != 0 ? "orario " + ora(v.orario) : std::string("senza orario")) +
                       ", fermata " + n(v.dato10) + ", area da " + n(v.inizio) + " a " + n(v.fine) +
                       " m",
                   v.nome,
                   {},
                   -1});
    } else if (ru == "progressiva" && v.inizio >= 0 && v.inizio <= l) {
      // An origin stands at its inizio. Its kilometric value is fine, and a posizione of 1 marks
      // it as decreasing.
      r.push_back({static_cast<double>(v.inizio),
                   std::nullopt,
                   "progressiva chilometrica",
                   "valore " + n(v.fine) + " m, " +
                       (v.posizione == 1 ? "decrescente" : std::string("crescente")),
                   {},
                   {},
                   -1});
    }
  }
  for (size_t c = 0; c < s.griglia.size(); ++c) {
    // Each grid index is converted to its metre position; cells that fall outside 0..l are
    // dropped.
    const double m = static_cast<double>(metri_oggetto(static_cast<int64_t>(c)));
    if (m < 0 || m > l) continue;
    if (auto o = da_cella(s.griglia[c], m, e.rallentamenti, s.righe)) {
      o->luogo = parole_posizione(uso_cella::oggetto, static_cast<int64_t>(m));
      o->cella = static_cast<int64_t>(c);
      r.push_back(std::move(*o));
    }
  }
  for (const tratto_linea& g : e.gallerie)
    r.push_back({g.da, g.a, "galleria", valori_galleria(g), g.nome, {}, -1});
  for (const montagna_linea& m : e.montagne) {
    r.push_back({m.da,
                 m.a,
                 "montagna",
                 nome_tipo_montagna(m.tipo) + ", per " + n(static_cast<int64_t>(m.a - m.da)) + " m",
                 {},
                 {},
                 -1});
  }
  profilo(r, e.pendenze, "pendenza", " \u2030");
  profilo(r, e.limiti, "limite di velocit\u00E0", " km/h");
  // Adhesion is read only up to treno_letto_fino when that is set, and over the whole length
  // otherwise.
  profilo(r, aderenze_di(s, e.treno_letto_fino.value_or(l)), "aderenza", "");
  // The sort is stable so that entries at equal positions stay in gathering order: table rows,
  // grid cells, tunnels, mountains, then the three profiles.
  std::stable_sort(r.begin(), r.end(), [](const oggetto_linea& a, const oggetto_linea& b) {
    return a.metri < b.metri;
  });
  return r;
}

}  // namespace scenario
