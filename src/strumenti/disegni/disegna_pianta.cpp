/*
 * Draws the track plan as an SVG picture. The plan's points along the route, one per metre, are
 * scaled into a plot of at most 1000 by 860 pixels, thinned, and overlaid with terrain spans,
 * tunnels, signals, stations and kilometre ticks. A scala_piano maps metres to the screen, and a
 * punti_usabili turns any route metre into a usable plan point; every layer shares both. Each
 * mark, once drawn, is registered as an obstacle with the label placer, so the labels placed
 * afterwards (stations first) keep off the marks. A plan with no usable point yields a small
 * picture with a note, and posizioni_pianta reuses the same scale to place route positions.
 */
#include "strumenti/disegni/disegna_pianta.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>
#include <utility>

#include "compiler/record.h"
#include "strumenti/disegni/etichette.h"
#include "strumenti/disegni/montagne.h"
#include "strumenti/disegni/risorse.h"
#include "strumenti/disegni/sfoltisci.h"
#include "strumenti/disegni/stile_css.h"
#include "strumenti/disegni/tratti_uniti.h"

namespace scenario {

namespace {

// Upper bounds of the plot in pixels; the scale is fixed by whichever axis reaches its bound
// first.
constexpr double area_massima_x = 1000;
constexpr double area_massima_y = 860;
constexpr double margine_sinistro = 80;
// The right margin holds the legend, drawn 30 px right of the plot.
constexpr double margine_destro = 190;
constexpr double margine_alto = 60;
constexpr double margine_basso = 110;
constexpr double larghezza_minima = 760;
// The legend starts at margine_alto + 10 and its last row sits 168 px lower, so 250 px covers it.
constexpr double altezza_legenda = margine_alto + 10 + 180;

// Text styles as pianta.css states them.
constexpr stile_testo stile_titolo = stile_da_css(risorse::pianta_css, "titolo");
constexpr stile_testo stile_nota = stile_da_css(risorse::pianta_css, "nota");
constexpr stile_testo stile_asse = stile_da_css(risorse::pianta_css, "asse");
constexpr stile_testo stile_nome = stile_da_css(risorse::pianta_css, "nome");
constexpr stile_testo stile_galleria = stile_da_css(risorse::pianta_css, "galleria_nome");
constexpr stile_testo stile_km = stile_da_css(risorse::pianta_css, "km");
constexpr stile_testo stile_segnale = stile_da_css(risorse::pianta_css, "segnale_nome");
// Past these the picture gets no more: the document stays bounded by it.
constexpr size_t gallerie_massime = 2000;
// The tick step doubles until the route holds at most this many ticks.
constexpr size_t tacche_massime = 400;

struct punto_metri {
  double x = 0;
  double y = 0;
  // An invalid point is left out of the scale, the track and every look-up.
  bool valido = false;
};

// The plan's points 0 .. lunghezza; a point is usable when both its values
// are set and finite.
std::vector<punto_metri> punti_del_piano(const tracciato& t, double lunghezza) {
  std::vector<punto_metri> p;
  if (!t.allocato()) return p;
  // Index equals metre. The last metre read is the smaller of the plan's end and the floored
  // length: a 1234.7 m route reads metres 0 to 1234 when the plan reaches that far.
  const auto ultimo = static_cast<int32_t>(std::min<double>(t.fine(), std::floor(lunghezza)));
  for (int32_t m = 0; m <= ultimo; ++m) {
    const bool pieni = t.tipo(m, 0) != tipo_valore::vuoto && t.tipo(m, 1) != tipo_valore::vuoto;
    const double x = t.valore(m, 0);
    const double y = t.valore(m, 1);
    p.push_back({x, y, pieni && std::isfinite(x) && std::isfinite(y)});
  }
  return p;
}

struct scala_piano {
  double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  double k = 1;  // pixels per metre
  double ox = margine_sinistro, oy = margine_alto;

  punto_svg a_schermo(double x, double y) const {
    // SVG y grows downward, so max_y maps to oy and larger y values lie higher on screen.
    return {ox + (x - min_x) * k, oy + (max_y - y) * k};
  }
  double larghezza() const { return (max_x - min_x) * k; }
  double altezza() const { return (max_y - min_y) * k; }
};

std::optional<scala_piano> scala_di(const std::vector<punto_metri>& p) {
  scala_piano s;
  bool primo = true;
  for (const punto_metri& q : p) {
    if (!q.valido) continue;
    if (primo) {
      s.min_x = s.max_x = q.x;
      s.min_y = s.max_y = q.y;
      primo = false;
    }
    s.min_x = std::min(s.min_x, q.x);
    s.max_x = std::max(s.max_x, q.x);
    s.min_y = std::min(s.min_y, q.y);
    s.max_y = std::max(s.max_y, q.y);
  }
  // Every point invalid: no scale, and callers fall back.
  if (primo) return std::nullopt;
  // Some room around the line, and never a zero extent.
  const double bordo = std::max({s.max_x - s.min_x, s.max_y - s.min_y, 100.0}) * 0.03;
  s.min_x -= bordo;
  s.max_x += bordo;
  s.min_y -= bordo;
  s.max_y += bordo;
  // The smaller ratio makes both axes fit. Example: 20000 by 5000 m plus 600 m of border on each
  // side is 21200 by 6200, so k = min(0.0472, 0.139) = 0.0472 px/m.
  s.k = std::min(area_massima_x / (s.max_x - s.min_x), area_massima_y / (s.max_y - s.min_y));
  // Catches huge coordinates whose extent overflows to infinity, which would make k zero.
  if (!std::isfinite(s.k) || s.k <= 0) return std::nullopt;
  return s;
}

// The usable point nearest to each metre, looking back first: found for all
// metres in two sweeps, so any number of marks costs one look-up each.
class punti_usabili {
 public:
  explicit punti_usabili(const std::vector<punto_metri>& p) : p_(p), indietro_(p.size()) {
    int64_t ultimo = -1;
    // First sweep: indietro_[m] is the last valid metre at or before m, or -1.
    for (size_t m = 0; m < p.size(); ++m) {
      if (p[m].valido) ultimo = static_cast<int64_t>(m);
      indietro_[m] = ultimo;
    }
    int64_t prossimo = -1;
    // Second sweep fills only the metres before the first valid one, using that valid one. With
    // valid metres 3 and 7: metres 0–6 map to 3 and metres 7 and later to 7.
    for (size_t m = p.size(); m-- > 0;) {
      if (p[m].valido) prossimo = static_cast<int64_t>(m);
      if (indietro_[m] < 0) indietro_[m] = prossimo;
    }
  }

  std::optional<punto_svg> a(const scala_piano& s, double metri) const {
    if (p_.empty() || !std::isfinite(metri)) return std::nullopt;
    const auto i = static_cast<size_t>(
        std::clamp(std::nearbyint(metri), 0.0, static_cast<double>(p_.size() - 1)));
    // Negative only when the plan has no valid point at all.
    if (indietro_[i] < 0) return std::nullopt;
    const punto_metri& q = p_[static_cast<size_t>(indietro_[i])];
    return s.a_schermo(q.x, q.y);
  }

 private:
  const std::vector<punto_metri>& p_;
  std::vector<int64_t> indietro_;
};

// The track on the screen, thinned: the points kept and the metre of each.
struct binario_a_schermo {
  std::vector<punto_svg> punti;
  std::vector<double> metri;
};

// `metri` stays ascending because points are taken in metre order, which lets tratto_di use binary
// search.
binario_a_schermo binario_di(const std::vector<punto_metri>& p, const scala_piano& s,
                             double tolleranza) {
  std::vector<punto_svg> tutti;
  std::vector<double> metri;
  for (size_t m = 0; m < p.size(); ++m) {
    if (!p[m].valido) continue;
    tutti.push_back(s.a_schermo(p[m].x, p[m].y));
    metri.push_back(static_cast<double>(m));
  }
  binario_a_schermo b;
  for (const size_t i : sfoltisci_indici(tutti, tolleranza)) {
    b.punti.push_back(tutti[i]);
    b.metri.push_back(metri[i]);
  }
  return b;
}

// Tunnels as disjoint stretches, those closer than `vicine` metres joined;
// more than `massime` left, the closest are joined until they are few enough.
std::vector<std::pair<double, double>> gallerie_unite(const std::vector<tratto_linea>& g,
                                                      double vicine, size_t massime) {
  std::vector<std::pair<double, double>> tratti;
  for (const tratto_linea& t : g) tratti.push_back({t.da, t.a});
  return unisci_tratti(std::move(tratti), vicine, massime);
}

// A stretch of the thinned track, its ends where the stretch ends.
std::vector<punto_svg> tratto_di(const binario_a_schermo& b, const punti_usabili& u,
                                 const scala_piano& s, double da, double a) {
  std::vector<punto_svg> r;
  if (auto p = u.a(s, da)) r.push_back(*p);
  // Only thinned points strictly between da and a are kept; the two ends come from exact look-ups,
  // so no end point is repeated.
  const auto inizio = std::upper_bound(b.metri.begin(), b.metri.end(), da);
  const auto fine = std::lower_bound(b.metri.begin(), b.metri.end(), a);
  for (auto i = inizio; i < fine; ++i)
    r.push_back(b.punti[static_cast<size_t>(i - b.metri.begin())]);
  if (auto p = u.a(s, a)) r.push_back(*p);
  return r;
}

// Every terrain span of one kind along the track, spans closer than a pixel
// drawn as one; each line names the metres it stands for.
void montagne(documento_svg& d, const binario_a_schermo& b, const punti_usabili& u,
              const scala_piano& s, const std::vector<montagna_linea>& m) {
  d.apri_gruppo("pianta_montagne", "montagne");
  for (const int tipo : tipi_montagna(m)) {
    std::vector<std::pair<double, double>> tratti;
    for (const montagna_linea& t : m) {
      if (t.tipo == tipo) tratti.push_back({t.da, t.a});
    }
    // 1/s.k metres is one pixel, so spans less than a pixel apart merge; gallerie_massime also
    // caps each terrain kind.
    for (const auto& [da, a] : unisci_tratti(std::move(tratti), 1 / s.k, gallerie_massime))
      d.polilinea_tratto(tratto_di(b, u, s, da, a), classe_montagna(tipo), da, a);
  }
  d.chiudi_gruppo();
}

// "12+350": the way a position along a line is written.
std::string chilometrica(double metri) {
  // Clamped before the conversion to int64, so NaN-free huge or negative values stay in range.
  const auto m = static_cast<int64_t>(std::nearbyint(std::clamp(metri, 0.0, 1e12)));
  const std::string resto = std::to_string(m % 1000);
  // Padded to three digits: 12350 gives "12+350" and 5 gives "0+005".
  return std::to_string(m / 1000) + "+" + std::string(3 - resto.size(), '0') + resto;
}

void assi(documento_svg& d, const scala_piano& s) {
  d.rettangolo(s.ox, s.oy, s.larghezza(), s.altezza(), "cornice");
  // One step for both axes, so the grid squares are square on screen.
  const double passo = passo_rotondo(std::max(s.max_x - s.min_x, s.max_y - s.min_y), 8);
  // Counted, not summed: a step below the spacing of doubles cannot stall it.
  constexpr int tacche = 40;
  const double primo_x = std::ceil(s.min_x / passo);
  for (int i = 0; i < tacche && (primo_x + i) * passo <= s.max_x; ++i) {
    const double x = (primo_x + i) * passo;
    const punto_svg p = s.a_schermo(x, s.min_y);
    d.linea(p.x, s.oy, p.x, s.oy + s.altezza(), "griglia");
    // Tick values are written in kilometres.
    disegna_fissa(d, p.x, p.y + 16, numero_svg(x / 1000), "asse", stile_asse, "middle");
  }
  const double primo_y = std::ceil(s.min_y / passo);
  for (int i = 0; i < tacche && (primo_y + i) * passo <= s.max_y; ++i) {
    const double y = (primo_y + i) * passo;
    const punto_svg p = s.a_schermo(s.min_x, y);
    d.linea(s.ox, p.y, s.ox + s.larghezza(), p.y, "griglia");
    disegna_fissa(d, p.x - 6, p.y + 4, numero_svg(y / 1000), "asse", stile_asse, "end");
  }
  disegna_fissa(d, s.ox + s.larghezza() / 2, s.oy + s.altezza() + 34,
                "x (km dal punto di partenza)", "asse", stile_asse, "middle");
  disegna_fissa(d, s.ox - 50, s.oy + s.altezza() / 2, "y (km)", "asse", stile_asse, "middle", true);
}

// A bar of round length, in alternate black and white quarters.
void barra_di_scala(documento_svg& d, const scala_piano& s, double y) {
  // The bar is a round length near a quarter of the plot's x extent, drawn as four equal pieces of
  // lungo/4 pixels.
  const double metri = passo_rotondo((s.max_x - s.min_x) / 4, 1);
  const double lungo = metri * s.k;
  for (int i = 0; i < 4; ++i) {
    // Even quarters are filled and odd ones hollow.
    d.rettangolo(s.ox + i * lungo / 4, y, lungo / 4, 6, i % 2 == 0 ? "scala" : "scala_vuota");
  }
  disegna_fissa(d, s.ox, y + 20, "0", "asse", stile_asse, "middle");
  disegna_fissa(d, s.ox + lungo, y + 20, numero_svg(metri / 1000) + " km", "asse", stile_asse,
                "middle");
}

void legenda(documento_svg& d, double x, double y) {
  // Rows are 20 px apart; text sits 4 px below each mark's line so that it looks centred on it.
  d.linea(x, y, x + 24, y, "binario");
  disegna_fissa(d, x + 32, y + 4, "binario", "nome", stile_nome);
  d.linea(x, y + 20, x + 24, y + 20, "galleria");
  disegna_fissa(d, x + 32, y + 24, "galleria", "nome", stile_nome);
  d.cerchio(x + 12, y + 40, 4.5, "stazione");
  disegna_fissa(d, x + 32, y + 44, "stazione", "nome", stile_nome);
  d.cerchio(x + 12, y + 60, 3, "segnale");
  disegna_fissa(d, x + 32, y + 64, "segnale", "nome", stile_nome);
  d.linea(x + 12, y + 75, x + 12, y + 85, "tacca_km");
  disegna_fissa(d, x + 32, y + 84, "km della linea", "nome", stile_nome);
  disegna_fissa(d, x, y + 108, "tratti di montagna:", "nome", stile_nome);
  // Terrain kinds 1 to 3 each get a sample line in its class and a name.
  for (int tipo = 1; tipo <= 3; ++tipo) {
    const double yt = y + 108 + 20 * tipo;
    d.linea(x, yt - 4, x + 24, yt - 4, classe_montagna(tipo));
    disegna_fissa(d, x + 32, yt, nome_tipo_montagna(tipo), "nome", stile_nome);
  }
}

}  // namespace

namespace {

// Every kilometre of the route a short tick across the track, and every 5
// (or 10, on a line over 50 km) its number; on a very long line the ticks
// thin out so that there are never more than tacche_massime.
void progressive(documento_svg& d, posatore_etichette& posa, const punti_usabili& u,
                 const scala_piano& s, double lunghezza, std::vector<etichetta>& nomi) {
  // Example: a 1,000,000 m line tries 1000 (1000 ticks) and 2000 (500), then settles on 4000 m for
  // 250 ticks, numbered every 40000 m.
  double passo = 1000;
  while (lunghezza / passo > static_cast<double>(tacche_massime)) passo *= 2;
  // Numbers fall on every 5th tick, or every 10th beyond 50 km.
  const double ogni = passo * (lunghezza <= 50000 ? 5 : 10);
  const auto quante = static_cast<size_t>(std::floor(lunghezza / passo));
  std::vector<std::pair<punto_svg, double>> numerate;
  d.apri_gruppo("pianta_progressive", "progressive");
  for (size_t i = 1; i <= quante; ++i) {
    const double m = static_cast<double>(i) * passo;
    const auto p = u.a(s, m);
    const auto prima = u.a(s, m - 30);
    const auto dopo = u.a(s, m + 30);
    // A tick is skipped when any of its three look-ups fails.
    if (!p || !prima || !dopo) continue;
    const double dx = dopo->x - prima->x;
    const double dy = dopo->y - prima->y;
    const double l = std::hypot(dx, dy);
    // (-dy, dx)/l is the unit normal to the local direction, taken from points 30 m either side; a
    // zero length falls back to a vertical tick.
    const double nx = l > 0 ? -dy / l : 0;
    const double ny = l > 0 ? dx / l : 1;
    // The tick is 8 px long, centred on the track.
    const punto_svg a{p->x - nx * 4, p->y - ny * 4};
    const punto_svg b{p->x + nx * 4, p->y + ny * 4};
    d.linea(a.x, a.y, b.x, b.y, "tacca_km");
    // Registered as an obstacle so that later labels avoid the tick.
    posa.ostacolo_linea(a, b, 1);
    // m is a whole multiple of passo, so the remainder is exactly zero on numbered ticks.
    if (std::fmod(m, ogni) == 0) numerate.push_back({*p, m});
  }
  d.chiudi_gruppo();
  // Numbers are placed only after every tick is drawn, so they avoid ticks further along as well.
  for (const auto& [p, m] : numerate) {
    if (auto e = posa.presso(p, 4, "km " + numero_svg(m / 1000), stile_km, false)) {
      nomi.push_back(std::move(*e));
    }
  }
}

// A group of labels, id "pianta_" + its class.
void gruppo_di_etichette(documento_svg& d, std::string_view id, const std::vector<etichetta>& e,
                         std::string_view classe) {
  d.apri_gruppo("pianta_" + std::string(id), id);
  for (const etichetta& q : e) disegna_etichetta(d, q, classe);
  d.chiudi_gruppo();
}

}  // namespace

std::string disegno_pianta(const scenario_compilato& sc, const elementi_linea& e,
                           const std::string& titolo) {
  const std::vector<punto_metri> p = punti_del_piano(sc.piano, e.lunghezza);
  const std::optional<scala_piano> scala = scala_di(p);
  // No usable point: a 200 px tall picture with the title and a note, and nothing else.
  if (!scala) {
    documento_svg d(larghezza_minima, 200, titolo, risorse::pianta_css);
    disegna_fissa(d, 20, 36, accorcia(titolo, larghezza_minima - 40, stile_titolo), "titolo",
                  stile_titolo);
    disegna_fissa(d, 20, 80, "Il piano del tracciato non ha punti da disegnare.", "nota",
                  stile_nota);
    return d.chiudi();
  }
  const scala_piano& s = *scala;
  const punti_usabili u(p);
  // At least 760 px wide; otherwise the plot plus both margins.
  const double larghezza =
      std::max(larghezza_minima, margine_sinistro + s.larghezza() + margine_destro);
  // Never lower than the legend beside the plan.
  const double altezza = std::max(margine_alto + s.altezza() + margine_basso, altezza_legenda);
  documento_svg d(larghezza, altezza, titolo, risorse::pianta_css);
  // Width left for the title and summary text, from the left margin to 10 px before the right
  // edge.
  const double riga = larghezza - margine_sinistro - 10;
  {
    const std::string t = accorcia(titolo, riga, stile_titolo);
    disegna_etichetta(d, etichetta_fissa(margine_sinistro, 30, t, stile_titolo), "titolo");
  }
  disegna_fissa(d, margine_sinistro, 48,
                accorcia("Lunghezza " + numero_svg(e.lunghezza / 1000) + " km, " +
                             std::to_string(e.stazioni.size()) + " stazioni, " +
                             std::to_string(e.segnali.size()) + " segnali, " +
                             std::to_string(e.gallerie.size()) + " gallerie",
                         riga, stile_nota),
                "nota", stile_nota);
  assi(d, s);

  // Labels stay inside the frame, off every mark and line.
  posatore_etichette posa({s.ox + 1, s.oy + 1, s.ox + s.larghezza() - 1, s.oy + s.altezza() - 1});
  constexpr double tolleranza = 0.3;  // pixels
  const binario_a_schermo b = binario_di(p, s, tolleranza);
  // Terrain is drawn before the track so the track lies over it.
  montagne(d, b, u, s, e.montagne);
  d.polilinea(b.punti, "binario");
  posa.ostacolo_polilinea(b.punti, 1.5);
  // Tunnels closer than a pixel along the track look as one: drawn as one.
  const double pixel = 1 / s.k;
  std::vector<std::vector<punto_svg>> gallerie;
  for (const auto& [da, a] : gallerie_unite(e.gallerie, pixel, gallerie_massime)) {
    gallerie.push_back(tratto_di(b, u, s, da, a));
    d.polilinea(gallerie.back(), "galleria");
    posa.ostacolo_polilinea(gallerie.back(), 3);
  }
  // Signals closer than their radius are one dot.
  std::unordered_set<int64_t> punti_segnali;
  std::vector<std::pair<punto_svg, double>> segnali;
  d.apri_gruppo("pianta_segnali", "segnali");
  for (const double m : e.segnali) {
    const auto q = u.a(s, m);
    if (!q) continue;
    // Signals hash into 2.5 px cells, key = cell x × 1000003 + cell y. A later signal in an
    // occupied cell gets neither a dot nor a label, while two close signals across a cell border
    // both stay.
    const auto chiave = static_cast<int64_t>(std::floor(q->x / 2.5)) * 1000003 +
                        static_cast<int64_t>(std::floor(q->y / 2.5));
    if (!punti_segnali.insert(chiave).second) continue;
    d.cerchio(q->x, q->y, 2.5, "segnale", "segnale, km " + chilometrica(m));
    // The obstacle is a 7 px square around the 2.5 px dot.
    posa.ostacolo({q->x - 3.5, q->y - 3.5, q->x + 3.5, q->y + 3.5});
    segnali.push_back({*q, m});
  }
  d.chiudi_gruppo();
  std::vector<std::pair<punto_svg, std::string>> stazioni;
  for (const stazione_linea& st : e.stazioni) {
    if (auto q = u.a(s, st.posizione)) {
      d.cerchio(q->x, q->y, 4.5, "stazione", st.nome);
      // The obstacle is a 12 px square around the station dot.
      posa.ostacolo({q->x - 6, q->y - 6, q->x + 6, q->y + 6});
      stazioni.push_back({*q, st.nome});
    }
  }
  std::vector<etichetta> km;
  // Kilometre ticks go down after every dot, and their labels are placed before the names, so the
  // numbers claim room first.
  progressive(d, posa, u, s, e.lunghezza, km);

  // Stations first, shortened or moved away on a leader when crowded; then
  // the kilometres, the tunnels' names and the signals' where room is left.
  std::vector<etichetta> nomi_stazioni;
  for (const auto& [q, nome] : stazioni) {
    if (auto et = posa.presso(q, 6, nome, stile_nome, true, 110)) {
      nomi_stazioni.push_back(std::move(*et));
    }
  }
  std::vector<etichetta> nomi_gallerie;
  for (const tratto_linea& g : e.gallerie) {
    if (g.nome.empty()) continue;
    // A tunnel's name is placed at its middle metre.
    const auto q = u.a(s, (g.da + g.a) / 2);
    if (!q) continue;
    if (auto et = posa.presso(*q, 3, nome_galleria(g), stile_galleria, true, 90)) {
      nomi_gallerie.push_back(std::move(*et));
    }
  }
  std::vector<etichetta> nomi_segnali;
  for (const auto& [q, m] : segnali) {
    if (auto et = posa.presso(q, 3, chilometrica(m), stile_segnale, false)) {
      nomi_segnali.push_back(std::move(*et));
    }
  }
  // Groups are written in a fixed order, so later groups paint over earlier ones.
  gruppo_di_etichette(d, "nomi_stazioni", nomi_stazioni, "nome");
  gruppo_di_etichette(d, "nomi_gallerie", nomi_gallerie, "galleria_nome");
  gruppo_di_etichette(d, "nomi_km", km, "km");
  gruppo_di_etichette(d, "nomi_segnali", nomi_segnali, "segnale_nome");
  // The scale bar sits 60 px below the plot, inside the bottom margin.
  barra_di_scala(d, s, margine_alto + s.altezza() + 60);
  legenda(d, margine_sinistro + s.larghezza() + 30, margine_alto + 10);
  return d.chiudi();
}

std::vector<punto_svg> posizioni_pianta(const scenario_compilato& sc, const elementi_linea& e,
                                        const std::vector<double>& metri) {
  // The same points and scale as disegno_pianta, so these positions match the drawn picture.
  const std::vector<punto_metri> p = punti_del_piano(sc.piano, e.lunghezza);
  const std::optional<scala_piano> scala = scala_di(p);
  std::vector<punto_svg> r;
  // A plan with no usable point gives an empty vector.
  if (!scala) return r;
  const punti_usabili u(p);
  for (const double m : metri)
    r.push_back(u.a(*scala, m).value_or(punto_svg{scala->ox, scala->oy}));
  return r;
}

}  // namespace scenario
