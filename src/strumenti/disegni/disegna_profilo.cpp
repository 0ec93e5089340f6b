/*
 * Draws the line profile as one fixed-size SVG with two stacked panels that share the same
 * horizontal scale in metres: the relative altitude above and the speed limits below.
 * disegno_profilo gets both panels' value ranges from pannelli_di, draws the grids and kilometre
 * lines, then the stations, the altitude line with its tunnels, the speed steps, the terrain
 * strips and the unread shading, and only after that draws the labels it placed. Each panel's
 * interior has its own posatore_etichette, which collects the marks drawn so far as obstacles. A
 * label avoids only what was registered before it is placed, so the order of calls decides who
 * wins a spot. Long inputs are thinned per pixel column or merged, and the counts are capped, so
 * the document's size follows the picture's width. posizioni_profilo calls the same pannelli_di,
 * so a page's marks land on the same pixels.
 */
#include "strumenti/disegni/disegna_profilo.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "strumenti/disegni/etichette.h"
#include "strumenti/disegni/montagne.h"
#include "strumenti/disegni/risorse.h"
#include "strumenti/disegni/stile_css.h"
#include "strumenti/disegni/svg.h"
#include "strumenti/disegni/tratti_uniti.h"

namespace scenario {

namespace {

// Layout in pixels. The panels start at x 80 and end 30 px before the right edge, so they are 1490
// wide. The total height is 200 + 280 + 46 + 200 + 90 = 816.
constexpr double larghezza = 1600;
constexpr double sinistra = 80;
constexpr double destra = 30;
constexpr double alto_nomi = 200;  // room for the station names
constexpr double altezza_quote = 280;
constexpr double spazio = 46;  // between the two panels
constexpr double altezza_velocita = 200;
constexpr double basso = 90;
// Thickness of the dark tunnel band hung under the altitude line. It also sets how far below the
// line tunnel names start.
constexpr double spessore_galleria = 9;
// Past this the picture gets no more: the document stays bounded by it.
constexpr size_t gallerie_massime = 1000;

// Text sizes are read at compile time from the same stylesheet the document is built with, so
// measured label boxes match the drawn text.
constexpr stile_testo stile_titolo = stile_da_css(risorse::profilo_css, "titolo");
constexpr stile_testo stile_nota = stile_da_css(risorse::profilo_css, "nota");
constexpr stile_testo stile_asse = stile_da_css(risorse::profilo_css, "asse");
constexpr stile_testo stile_nome = stile_da_css(risorse::profilo_css, "nome");
constexpr stile_testo stile_galleria = stile_da_css(risorse::profilo_css, "galleria_nome");
constexpr stile_testo stile_pendenza = stile_da_css(risorse::profilo_css, "pendenza");
constexpr stile_testo stile_rallentamento =
    stile_da_css(risorse::profilo_css, "velocita_rallentamento");

// Maps metres to x and values to y within one panel. Both mappings clamp, so values outside the
// range stick to the frame instead of leaving it. y grows downward, so min sits on the bottom
// edge.
struct pannello {
  double x0, y0, larghezza, altezza;
  double min, max;   // the values at the bottom and at the top
  double lunghezza;  // metres across

  // Example: with x0 80, larghezza 1490 and lunghezza 10000, 2500 m gives 80 + 0.25 × 1490 =
  // 452.5, and -5 m gives 80.
  double x(double metri) const { return x0 + std::clamp(metri / lunghezza, 0.0, 1.0) * larghezza; }
  double y(double v) const {
    return y0 + altezza - std::clamp((v - min) / (max - min), 0.0, 1.0) * altezza;
  }
  // The frame shrunk by one pixel on each side. It bounds the label placers, so no label sits on
  // the frame line.
  riquadro interno() const { return {x0 + 1, y0 + 1, x0 + larghezza - 1, y0 + altezza - 1}; }
};

// A line whose x never goes back, as at most four points a pixel column (its
// first, highest, lowest and last, in their order): the same picture from
// any number of points.
std::vector<punto_svg> per_colonna(const std::vector<punto_svg>& p) {
  // Input points must already be ordered by x. Each group of consecutive points in the same pixel
  // column is reduced on its own.
  std::vector<punto_svg> r;
  for (size_t i = 0; i < p.size();) {
    const double colonna = std::floor(p[i].x);
    size_t fine = i;
    size_t alto = i, basso = i;
    while (fine < p.size() && std::floor(p[fine].x) == colonna) {
      if (p[fine].y < p[alto].y) alto = fine;
      if (p[fine].y > p[basso].y) basso = fine;
      ++fine;
    }
    // A column of four or fewer points is kept whole, in its order.
    if (fine - i <= 4) {
      for (size_t k = i; k < fine; ++k) r.push_back(p[k]);
    } else {
      // min and max keep the highest and lowest points in their original order, so the line is not
      // drawn backwards. Example: 10 points with the highest at index 3 and the lowest at 7 keep
      // indices 0, 3, 7 and 9. The indices are sorted, so unique drops every repeat, such as a
      // first point that is also the highest.
      std::vector<size_t> scelti{i, std::min(alto, basso), std::max(alto, basso), fine - 1};
      scelti.erase(std::unique(scelti.begin(), scelti.end()), scelti.end());
      for (const size_t k : scelti) r.push_back(p[k]);
    }
    i = fine;
  }
  return r;
}

void tacche_orizzontali(documento_svg& d, const pannello& p, double passo,
                        const std::string& unita) {
  // Counted, not summed: a step below the spacing of doubles cannot stall it.
  const double primo = std::ceil(p.min / passo);
  // Lines run at the multiples of passo from the first one at or above min. The tiny tolerance
  // keeps a top multiple that rounds just above max, and the count is capped at 40. Example: min
  // 0, max 62.5 and passo 25 draw 0, 25 and 50.
  for (int i = 0; i < 40 && (primo + i) * passo <= p.max + passo * 1e-9; ++i) {
    const double v = (primo + i) * passo;
    d.linea(p.x0, p.y(v), p.x0 + p.larghezza, p.y(v), "griglia");
    disegna_fissa(d, p.x0 - 6, p.y(v) + 4, numero_svg(v) + unita, "asse", stile_asse, "end");
  }
}

void chilometri(documento_svg& d, const pannello& sopra, const pannello& sotto) {
  // Both panels share x0, larghezza and lunghezza, so one step and one x serve both grids. The
  // labels are in km under the lower panel, at most 60 of them.
  const double passo = passo_rotondo(sotto.lunghezza, 20);
  for (int i = 0; i < 60 && i * passo <= sotto.lunghezza + 1e-6; ++i) {
    const double m = i * passo;
    const double x = sotto.x(m);
    d.linea(x, sopra.y0, x, sopra.y0 + sopra.altezza, "griglia");
    d.linea(x, sotto.y0, x, sotto.y0 + sotto.altezza, "griglia");
    disegna_fissa(d, x, sotto.y0 + sotto.altezza + 16, numero_svg(m / 1000), "asse", stile_asse,
                  "middle");
  }
  disegna_fissa(d, sotto.x0 + sotto.larghezza / 2, sotto.y0 + sotto.altezza + 36,
                "km dall'inizio del percorso", "asse", stile_asse, "middle");
}

// The altitude at a position, between the two boundaries around it.
double quota_a(const std::vector<quota>& q, double metri) {
  // No boundaries gives altitude 0. Before the first or after the last boundary, that end's
  // altitude holds.
  if (q.empty()) return 0;
  const auto dopo = std::lower_bound(q.begin(), q.end(), metri,
                                     [](const quota& a, double m) { return a.posizione < m; });
  if (dopo == q.begin()) return q.front().metri;
  if (dopo == q.end()) return q.back().metri;
  const quota& a = *(dopo - 1);
  const quota& b = *dopo;
  // Two boundaries at the same position give t 0 instead of a division by zero. Example: a at 1000
  // m with altitude 10 and b at 2000 m with altitude 30 give 20 at 1500 m.
  const double t =
      b.posizione > a.posizione ? (metri - a.posizione) / (b.posizione - a.posizione) : 0;
  return a.metri + (b.metri - a.metri) * t;
}

// Tunnels as bands in pixels: apart by at least a pixel, at least 1.5 wide,
// and never more than gallerie_massime (the nearest joined first).
std::vector<std::pair<double, double>> bande_gallerie(const pannello& p,
                                                      const std::vector<tratto_linea>& g) {
  std::vector<std::pair<double, double>> x;
  // A tunnel too short to see still gets a 1.5 px band. Example: da and a both at x 300 give the
  // band 300–301.5.
  for (const tratto_linea& t : g) x.push_back({p.x(t.da), std::max(p.x(t.a), p.x(t.da) + 1.5)});
  return unisci_tratti(std::move(x), 1, gallerie_massime, p.larghezza);
}

// The metre at a pixel column of the panel.
double metri_a(const pannello& p, double x) { return (x - p.x0) / p.larghezza * p.lunghezza; }

// The altitude line over the terrain, the tunnels as dark bands under it.
void profilo_quote(documento_svg& d, posatore_etichette& posa, const pannello& p,
                   const elementi_linea& e) {
  // One point per altitude boundary, thinned per column. The terrain fill is the same line closed
  // down to the panel's bottom edge.
  std::vector<punto_svg> tutti;
  for (const quota& q : e.quote) tutti.push_back({p.x(q.posizione), p.y(q.metri)});
  const std::vector<punto_svg> linea = per_colonna(tutti);
  std::vector<punto_svg> area = linea;
  if (!area.empty()) {
    area.push_back({area.back().x, p.y0 + p.altezza});
    area.push_back({area.front().x, p.y0 + p.altezza});
  }
  d.poligono(area, "terreno");
  // Bands and line points both run left to right: one sweep.
  size_t k = 0;
  for (const auto& [xa, xb] : bande_gallerie(p, e.gallerie)) {
    // The band's top edge starts and ends on the altitude line, interpolated at the band's pixel
    // edges. Between those ends it takes the line's own points, so it follows the line exactly.
    std::vector<punto_svg> forma{{xa, p.y(quota_a(e.quote, metri_a(p, xa)))}};
    while (k < linea.size() && linea[k].x <= xa) ++k;
    for (; k < linea.size() && linea[k].x < xb; ++k) forma.push_back(linea[k]);
    forma.push_back({xb, p.y(quota_a(e.quote, metri_a(p, xb)))});
    const size_t sopra = forma.size();
    // The bottom edge is the top edge shifted down by the thickness and walked backwards, so the
    // polygon closes without crossing itself.
    for (size_t i = sopra; i-- > 0;) forma.push_back({forma[i].x, forma[i].y + spessore_galleria});
    d.poligono(forma, "galleria");
    std::vector<punto_svg> mezzo(forma.begin(), forma.begin() + static_cast<ptrdiff_t>(sopra));
    for (punto_svg& q : mezzo) q.y += spessore_galleria / 2;
    // The obstacle runs along the band's middle, half a thickness plus 0.5 wide, so labels stay
    // off the whole band.
    posa.ostacolo_polilinea(mezzo, spessore_galleria / 2 + 0.5);
  }
  // Drawn after the bands so the line lies over them. It is registered thinner than the bands.
  d.polilinea(linea, "quota");
  posa.ostacolo_polilinea(linea, 1.5);
  d.rettangolo(p.x0, p.y0, p.larghezza, p.altezza, "cornice");
}

// Each tunnel's name under its band, else lower, beside or above the line;
// where the whole name finds no room, a shorter one.
std::vector<etichetta> nomi_gallerie(posatore_etichette& posa, const pannello& p,
                                     const elementi_linea& e) {
  std::vector<etichetta> r;
  for (const tratto_linea& g : e.gallerie) {
    // Unnamed tunnels get no label.
    if (g.nome.empty()) continue;
    const std::string nome_intero = nome_galleria(g);
    const double centro = (p.x(g.da) + p.x(g.a)) / 2;
    // The label is anchored at the altitude line above the tunnel's midpoint in metres, not at the
    // pixel middle of its band.
    const double y = p.y(quota_a(e.quote, (g.da + g.a) / 2));
    const double sotto = y + spessore_galleria + 2;
    // Three widths are tried, from widest to narrowest; accorcia cuts the name to each. The first
    // width whose name finds any free spot wins.
    for (const double massima : {140.0, 70.0, 35.0}) {
      const std::string nome = accorcia(nome_intero, massima, stile_galleria);
      const riquadro forma = riquadro_testo(0, 0, nome, stile_galleria);
      const double w = forma.x1 - forma.x0, h = forma.y1 - forma.y0;
      std::vector<punto_svg> angoli;
      // Below the band, in 10 px steps down to 40, each step centred and then shifted half a width
      // left or right. Only after those come three spots above the line.
      for (const double dy : {0.0, 10.0, 20.0, 30.0, 40.0}) {
        for (const double dx : {0.0, -0.5, 0.5}) {
          angoli.push_back({centro - w / 2 + dx * w, sotto + dy});
        }
      }
      for (const double dy : {4.0, 14.0, 24.0}) angoli.push_back({centro - w / 2, y - dy - h});
      if (auto et = posa.tra(angoli, nome, stile_galleria)) {
        // The whole name rides along with a cut label, so the drawing can still carry it.
        if (nome != nome_intero) et->completo = nome_intero;
        r.push_back(std::move(*et));
        break;
      }
    }
  }
  return r;
}

// "+21‰" over each run of one gradient that leaves room for it: over its
// middle, else elsewhere along it.
std::vector<etichetta> valori_pendenze(posatore_etichette& posa, const pannello& p,
                                       const elementi_linea& e) {
  std::vector<etichetta> r;
  for (const gradino& g : e.pendenze) {
    std::string t = numero_svg(g.valore);
    // The plus sign is added only to positive values, so a zero gradient shows no sign.
    if (g.valore > 0) t.insert(t.begin(), '+');
    t += '\x89';
    const riquadro forma = riquadro_testo(0, 0, t, stile_pendenza);
    const double w = forma.x1 - forma.x0, h = forma.y1 - forma.y0;
    const double xa = p.x(g.da), xb = p.x(g.a);
    // A run narrower than its text plus 2 px gets no value, and nothing is tried for it.
    if (xb - xa < w + 2) continue;
    std::vector<punto_svg> angoli;
    // The middle first, then every few pixels from it outwards (at most 40).
    const double campo = xb - xa - w - 2;
    // The step is at least 4 px, and the walk goes outward only to half the slack, so there are at
    // most 20 positions per side. Example: slack 200 gives step 5 and 41 positions, each tried at
    // 3 heights, 123 candidates in all.
    const double passo = std::max(campo / 40, 4.0);
    std::vector<double> posti{0.5 * campo};
    for (double d = passo; d <= campo / 2; d += passo) {
      posti.push_back(0.5 * campo - d);
      posti.push_back(0.5 * campo + d);
    }
    for (const double f : posti) {
      const double centro = xa + w / 2 + 1 + f;
      // Each candidate sits just above the altitude line at its own centre, so the value follows
      // the slope.
      const double y = p.y(quota_a(e.quote, metri_a(p, centro)));
      for (const double dy : {3.0, 9.0, 16.0}) angoli.push_back({centro - w / 2, y - dy - h});
    }
    if (auto et = posa.tra(angoli, t, stile_pendenza)) r.push_back(std::move(*et));
  }
  return r;
}

// The line limit in force at a position: the last step that begins there or before.
double limite_a(const elementi_linea& e, double metri) {
  // upper_bound finds the first step starting after metri, so a position exactly on a boundary
  // takes the new step. Example: steps at 0 (100) and 5000 (80) give 80 at 5000 and 100 at 4999.
  // Before the first step the first value holds; with no steps the limit is 0.
  const auto dopo = std::upper_bound(e.limiti.begin(), e.limiti.end(), metri,
                                     [](double m, const gradino& g) { return m < g.da; });
  if (dopo == e.limiti.begin()) return e.limiti.empty() ? 0 : e.limiti.front().valore;
  return (dopo - 1)->valore;
}

// A slowdown notch in pixels: its x span, the line limit where it begins, and its speed.
struct tacca {
  double x0, x1;
  double limite, velocita;
};

// A slowdown is a notch down from the line limit to its speed, at least wide
// enough to be seen; notches that would overlap are one, at the lowest speed.
std::vector<tacca> tacche_rallentamenti(const pannello& p, const elementi_linea& e) {
  constexpr double larghezza_minima = 4;
  std::vector<tacca> t;
  for (const rallentamento_linea& r : e.rallentamenti) {
    const double centro = (p.x(r.da) + p.x(r.a)) / 2;
    // The notch is centred on the slowdown and widened to 4 px when it is shorter.
    const double mezza = std::max(p.x(r.a) - p.x(r.da), larghezza_minima) / 2;
    t.push_back(
        {centro - mezza, centro + mezza, limite_a(e, r.da), static_cast<double>(r.velocita)});
  }
  // Sorted by left edge, so one pass merges each notch into the one before it.
  std::sort(t.begin(), t.end(), [](const tacca& a, const tacca& b) { return a.x0 < b.x0; });
  std::vector<tacca> r;
  for (const tacca& q : t) {
    // Notches that overlap or lie within 1 px merge into one. It takes the union of the spans, the
    // higher limit and the lower speed. Example: [100, 104] at 60 and [104.5, 110] at 30 become
    // [100, 110] at 30.
    if (!r.empty() && q.x0 <= r.back().x1 + 1) {
      r.back().x1 = std::max(r.back().x1, q.x1);
      r.back().limite = std::max(r.back().limite, q.limite);
      r.back().velocita = std::min(r.back().velocita, q.velocita);
    } else {
      r.push_back(q);
    }
  }
  return r;
}

std::vector<etichetta> profilo_velocita(documento_svg& d, posatore_etichette& posa,
                                        const pannello& p, const elementi_linea& e) {
  std::vector<punto_svg> gradini;
  // Each step is a flat segment; joining consecutive steps makes the vertical jumps between them.
  for (const gradino& g : e.limiti) {
    gradini.push_back({p.x(g.da), p.y(g.valore)});
    gradini.push_back({p.x(g.a), p.y(g.valore)});
  }
  const std::vector<punto_svg> limite = per_colonna(gradini);
  d.polilinea(limite, "limite");
  posa.ostacolo_polilinea(limite, 1.5);
  std::vector<tacca> tacche = tacche_rallentamenti(p, e);
  for (const tacca& t : tacche) {
    // The max keeps the notch from turning upside down when the slowdown speed is above the limit.
    // The notch then has zero height.
    const double sopra = p.y(std::max(t.limite, t.velocita));
    const double fondo = p.y(t.velocita);
    d.poligono({{t.x0, sopra}, {t.x0, fondo}, {t.x1, fondo}, {t.x1, sopra}}, "rallentamento");
    posa.ostacolo({t.x0 - 1, sopra - 1, t.x1 + 1, fondo + 1});
  }
  // Signals closer than a pixel are one mark.
  double ultimo = -1e9;
  for (const double s : e.segnali) {
    const double x = p.x(s);
    if (std::fabs(x - ultimo) < 1) continue;
    ultimo = x;
    // Signals are small triangles standing on the speed panel's bottom edge.
    const double y = p.y0 + p.altezza;
    d.poligono({{x, y - 8}, {x - 4, y}, {x + 4, y}}, "segnale");
    posa.ostacolo({x - 5, y - 9, x + 5, y});
  }
  d.rettangolo(p.x0, p.y0, p.larghezza, p.altezza, "cornice");
  std::vector<etichetta> r;
  for (const tacca& t : tacche) {
    const std::string v = numero_svg(t.velocita);
    const riquadro forma = riquadro_testo(0, 0, v, stile_rallentamento);
    const double w = forma.x1 - forma.x0, h = forma.y1 - forma.y0;
    const double centro = (t.x0 + t.x1) / 2;
    const double sopra = p.y(std::max(t.limite, t.velocita));
    const double fondo = p.y(t.velocita);
    const double mezzo = (sopra + fondo) / 2 - h / 2;
    // Candidates for the speed label: under the notch, further under it, to its right, to its
    // left, and above it.
    std::vector<punto_svg> angoli{{centro - w / 2, fondo + 2},
                                  {centro - w / 2, fondo + 12},
                                  {t.x1 + 2, mezzo},
                                  {t.x0 - 2 - w, mezzo},
                                  {centro - w / 2, sopra - 2 - h}};
    if (auto et = posa.tra(angoli, v, stile_rallentamento)) r.push_back(std::move(*et));
  }
  return r;
}

// Names stand upright above the panels, each clear of the next and cut to
// the room above; a name pushed off its station is tied to it by a line.
void stazioni(documento_svg& d, posatore_etichette& posa_sopra, posatore_etichette& posa_sotto,
              const pannello& sopra, const pannello& sotto, const elementi_linea& e, double cima) {
  // The spacing between names: the width of one glyph's upright box plus a pixel.
  const double passo = [] {
    const riquadro r = riquadro_testo(0, 0, "\xC8", stile_nome, true);
    return r.x1 - r.x0 + 1;
  }();
  std::vector<double> x;
  for (const stazione_linea& s : e.stazioni) x.push_back(sopra.x(s.posizione));
  std::vector<double> posto = x;
  std::vector<size_t> ordine(x.size());
  for (size_t i = 0; i < ordine.size(); ++i) ordine[i] = i;
  // Stations are ordered by x. The sort is stable, so stations at the same x keep their table
  // order.
  std::stable_sort(ordine.begin(), ordine.end(), [&](size_t a, size_t b) { return x[a] < x[b]; });
  // As many names as the width holds; the table holds fewer.
  const auto quanti = static_cast<size_t>(sopra.larghezza / passo);
  // Stations beyond what fits, the rightmost in order, keep their line but get no name.
  if (ordine.size() > quanti) ordine.resize(quanti);
  // A forward pass pushes each name at least one spacing right of the one before it.
  for (size_t k = 1; k < ordine.size(); ++k) {
    posto[ordine[k]] = std::max(posto[ordine[k]], posto[ordine[k - 1]] + passo);
  }
  const double limite = sopra.x0 + sopra.larghezza - passo / 2;
  // A backward pass pulls names left, so the last one ends before the frame's right edge and each
  // stays one spacing before the next. Example: with spacing 12, limit 1564 and stations at 1560
  // and 1562, the forward pass gives 1560 and 1572, and the backward pass gives 1552 and 1564.
  for (size_t k = ordine.size(); k-- > 0;) {
    const double dopo = k + 1 < ordine.size() ? posto[ordine[k + 1]] - passo : limite;
    posto[ordine[k]] = std::min(posto[ordine[k]], dopo);
  }
  // The baseline for the names, 18 px above the altitude panel.
  const double piede = sopra.y0 - 18;
  for (const double xi : x) {
    // Every station's line crosses both panels and is an obstacle in both placers. Station names
    // go through neither placer.
    d.linea(xi, sopra.y0, xi, sotto.y0 + sotto.altezza, "stazione");
    posa_sopra.ostacolo_linea({xi, sopra.y0}, {xi, sopra.y0 + sopra.altezza}, 1);
    posa_sotto.ostacolo_linea({xi, sotto.y0}, {xi, sotto.y0 + sotto.altezza}, 1);
  }
  d.apri_gruppo("profilo_nomi_stazioni", "nomi_stazioni");
  for (const size_t i : ordine) {
    // The leader rises from the station, bends over to the name's position and rises again to the
    // name's foot. It is straight when the name was not moved.
    d.polilinea({{x[i], sopra.y0}, {x[i], piede + 10}, {posto[i], piede + 4}, {posto[i], piede}},
                "richiamo");
    const std::string& nome = e.stazioni[i].nome;
    const double base = piede - 3;
    // Names are cut to the vertical room between the baseline and the note line. A name skipped
    // because not even the cut form fits keeps its leader.
    const std::string corto = accorcia(nome, base - cima, stile_nome);
    if (corto.empty()) continue;
    const double xt = posto[i] + 4;
    // The full name is passed only when it was cut.
    d.testo_posto(xt, base, corto, "nome", riquadro_testo(xt, base, corto, stile_nome, true), true,
                  corto != nome ? std::string_view(nome) : std::string_view());
  }
  d.chiudi_gruppo();
}

void legenda(documento_svg& d, double x, double y) {
  d.rettangolo(x, y - 6, 24, 9, "galleria");
  disegna_fissa(d, x + 30, y + 3, "galleria", "nome", stile_nome);
  d.linea(x + 110, y, x + 134, y, "limite");
  disegna_fissa(d, x + 140, y + 3, "velocit\xE0 massima della linea", "nome", stile_nome);
  d.rettangolo(x + 330, y - 6, 24, 9, "rallentamento");
  disegna_fissa(d, x + 360, y + 3, "rallentamento", "nome", stile_nome);
  d.poligono({{x + 482, y - 6}, {x + 478, y + 2}, {x + 486, y + 2}}, "segnale");
  disegna_fissa(d, x + 494, y + 3, "segnale", "nome", stile_nome);
  d.linea(x + 570, y - 6, x + 570, y + 4, "stazione");
  disegna_fissa(d, x + 578, y + 3, "stazione", "nome", stile_nome);
  disegna_fissa(d, x + 670, y + 3, "+12\x89  pendenza (per mille)", "pendenza", stile_pendenza);
  disegna_fissa(d, x + 850, y + 3, "montagna:", "nome", stile_nome);
  double xt = x + 935;
  // Each mountain entry is spaced by its measured name width, so longer type names do not collide.
  for (int tipo = 1; tipo <= 3; ++tipo) {
    d.rettangolo(xt, y - 6, 24, 9, classe_montagna(tipo));
    const std::string t = nome_tipo_montagna(tipo);
    disegna_fissa(d, xt + 30, y + 3, t, "nome", stile_nome);
    const riquadro r = riquadro_testo(0, 0, t, stile_nome);
    xt += 30 + (r.x1 - r.x0) + 16;
  }
}

// The terrain spans by kind, a strip under the altitude panel: spans of one
// kind closer than a pixel are one band, each naming the metres it covers.
void strisce_montagne(documento_svg& d, const pannello& p, const elementi_linea& e) {
  // The strip is 8 px tall and lies 5 px under the altitude panel, outside its placer.
  const double y = p.y0 + p.altezza + 5;
  d.apri_gruppo("profilo_montagne", "montagne");
  for (const int tipo : tipi_montagna(e.montagne)) {
    std::vector<std::pair<double, double>> tratti;
    for (const montagna_linea& t : e.montagne) {
      if (t.tipo == tipo) tratti.push_back({t.da, t.a});
    }
    // Metres per pixel, so spans are merged at the picture's resolution. Example: 10000 m over
    // 1490 px is about 6.7 m.
    const double pixel = p.lunghezza / p.larghezza;
    for (const auto& [da, a] : unisci_tratti(std::move(tratti), pixel, gallerie_massime)) {
      const double xa = p.x(da);
      // Each band is at least 1 px wide and carries its span in metres.
      const double xb = std::max(p.x(a), xa + 1);
      d.poligono_tratto({{xa, y}, {xb, y}, {xb, y + 8}, {xa, y + 8}}, classe_montagna(tipo), da, a);
    }
  }
  d.chiudi_gruppo();
}

// What a source that stopped at an error left unread: shaded, and said.
void non_letto(documento_svg& d, const pannello& p, std::optional<double> fino,
               std::string_view id) {
  // No position means the source was read to its end, so nothing is shaded.
  if (!fino) return;
  const double x = p.x(*fino);
  d.apri_gruppo(id, "non_letti");
  // Shaded from the stop to the panel's right edge.
  d.rettangolo_tratto(x, p.y0, p.x0 + p.larghezza - x, p.altezza, "non_letto", *fino, p.lunghezza);
  const std::string t = "non letto: la compilazione si \xE8 fermata a un errore";
  const riquadro r = riquadro_testo(0, 0, t, stile_nota);
  const double w = r.x1 - r.x0;
  // The note starts inside the shading if it fits there; otherwise it is right-aligned to the
  // panel's edge.
  if (p.x0 + p.larghezza - x >= w + 8) {
    disegna_fissa(d, x + 4, p.y0 + 16, t, "nota", stile_nota);
  } else {
    disegna_fissa(d, p.x0 + p.larghezza - 4, p.y0 + 16, t, "nota", stile_nota, "end");
  }
  d.chiudi_gruppo();
}

// A group of labels, id "profilo_" + its class.
void gruppo(documento_svg& d, std::string_view id, const std::vector<etichetta>& e,
            std::string_view classe) {
  d.apri_gruppo("profilo_" + std::string(id), id);
  for (const etichetta& q : e) disegna_etichetta(d, q, classe);
  d.chiudi_gruppo();
}

// The two panels, from the altitudes and the speeds they must hold.
struct pannelli {
  double piu_bassa = 0, piu_alta = 0;  // the altitudes met
  double passo_quote = 1, passo_velocita = 1;
  pannello sopra, sotto;
};

pannelli pannelli_di(const elementi_linea& e) {
  // The extremes start at 0, so the range always includes the route start's relative altitude.
  pannelli r{};
  for (const quota& q : e.quote) {
    r.piu_bassa = std::min(r.piu_bassa, q.metri);
    r.piu_alta = std::max(r.piu_alta, q.metri);
  }
  // The range is at least 10 m, so a flat line still gets a scale.
  r.passo_quote = passo_rotondo(std::max(r.piu_alta - r.piu_bassa, 10.0), 6);
  // The bottom is rounded down to the step, and the top is rounded up with half a step of
  // headroom. Example: altitudes -12 to 47 with step 10 give -20 to 55.
  const double basso_quote = std::floor(r.piu_bassa / r.passo_quote) * r.passo_quote;
  const double alto_quote =
      std::ceil(r.piu_alta / r.passo_quote) * r.passo_quote + r.passo_quote / 2;

  // At least 1 m, so pannello::x never divides by zero on an empty route.
  const double lunghezza = std::max(e.lunghezza, 1.0);
  const double ampiezza = larghezza - sinistra - destra;
  r.sopra = {sinistra, alto_nomi, ampiezza, altezza_quote, basso_quote, alto_quote, lunghezza};
  double massima = 0;
  for (const gradino& g : e.limiti) massima = std::max(massima, g.valore);
  // The speed scale starts at 0 and reaches at least 20, with the same half-step headroom above
  // the rounded top.
  r.passo_velocita = passo_rotondo(std::max(massima, 20.0), 5);
  r.sotto = {sinistra,
             alto_nomi + altezza_quote + spazio,
             ampiezza,
             altezza_velocita,
             0,
             std::ceil(std::max(massima, 20.0) / r.passo_velocita) * r.passo_velocita +
                 r.passo_velocita / 2,
             lunghezza};
  return r;
}

// The altitude at a position, between the cell boundaries' altitudes.
double quota_a(const elementi_linea& e, double metri) {
  // This overload serves posizioni_profilo. An exact hit or a position before the first boundary
  // takes that boundary's altitude; past the last boundary, the last one holds.
  const auto dopo = std::lower_bound(e.quote.begin(), e.quote.end(), metri,
                                     [](const quota& q, double m) { return q.posizione < m; });
  if (dopo == e.quote.end()) return e.quote.empty() ? 0 : e.quote.back().metri;
  if (dopo == e.quote.begin() || dopo->posizione == metri) return dopo->metri;
  const quota& prima = *(dopo - 1);
  const double t = (metri - prima.posizione) / (dopo->posizione - prima.posizione);
  return prima.metri + (dopo->metri - prima.metri) * t;
}

}  // namespace

std::string disegno_profilo(const elementi_linea& e, const std::string& titolo) {
  // 816 px, matching the panel layout.
  const double altezza = alto_nomi + altezza_quote + spazio + altezza_velocita + basso;
  documento_svg d(larghezza, altezza, titolo, risorse::profilo_css);
  const double riga = larghezza - sinistra - destra;
  // The title is cut to the panels' width.
  disegna_fissa(d, sinistra, 30, accorcia(titolo, riga, stile_titolo), "titolo", stile_titolo);

  const pannelli pp = pannelli_di(e);
  const double piu_bassa = pp.piu_bassa;
  const double piu_alta = pp.piu_alta;
  disegna_fissa(
      d, sinistra, 48,
      accorcia("Lunghezza " + numero_svg(e.lunghezza / 1000) +
                   " km; quota relativa all'inizio, dalle pendenze: da " +
                   numero_svg(std::round(piu_bassa)) + " a " + numero_svg(std::round(piu_alta)) +
                   " m; " + std::to_string(e.stazioni.size()) + " stazioni, " +
                   std::to_string(e.segnali.size()) + " segnali, " +
                   std::to_string(e.rallentamenti.size()) + " rallentamenti",
               riga, stile_nota),
      "nota", stile_nota);
  const double cima = 62;  // the names' room starts below the note
  const double passo_quote = pp.passo_quote;
  const double passo_velocita = pp.passo_velocita;
  const pannello& sopra = pp.sopra;
  const pannello& sotto = pp.sotto;

  // One placer per panel interior, so labels of one panel never block the other.
  posatore_etichette posa_sopra(sopra.interno());
  posatore_etichette posa_sotto(sotto.interno());
  tacche_orizzontali(d, sopra, passo_quote, " m");
  tacche_orizzontali(d, sotto, passo_velocita, "");
  chilometri(d, sopra, sotto);
  // Stations come before the altitude line and the labels, so their lines are already obstacles
  // when tunnel names and gradient values are placed.
  stazioni(d, posa_sopra, posa_sotto, sopra, sotto, e, cima);
  profilo_quote(d, posa_sopra, sopra, e);
  // Tunnel names are placed before gradient values, so a name keeps its spot when both want it.
  const std::vector<etichetta> gallerie = nomi_gallerie(posa_sopra, sopra, e);
  const std::vector<etichetta> pendenze = valori_pendenze(posa_sopra, sopra, e);
  const std::vector<etichetta> velocita = profilo_velocita(d, posa_sotto, sotto, e);
  strisce_montagne(d, sopra, e);
  non_letto(d, sopra, e.linea_letta_fino, "profilo_linea_non_letta");
  non_letto(d, sotto, e.treno_letto_fino, "profilo_treno_non_letto");
  // The placed labels are drawn last, on top of every mark.
  gruppo(d, "nomi_gallerie", gallerie, "galleria_nome");
  gruppo(d, "valori_pendenze", pendenze, "pendenza");
  gruppo(d, "velocita_rallentamenti", velocita, "velocita_rallentamento");
  disegna_fissa(d, sinistra - 56, sopra.y0 + sopra.altezza / 2, "quota relativa (m)", "asse",
                stile_asse, "middle", true);
  disegna_fissa(d, sinistra - 56, sotto.y0 + sotto.altezza / 2, "velocit\xE0 (km/h)", "asse",
                stile_asse, "middle", true);
  legenda(d, sinistra, altezza - 22);
  return d.chiudi();
}

posizioni_profilo_linea posizioni_profilo(const elementi_linea& e,
                                          const std::vector<double>& metri) {
  // The same panels as the drawing, so each x and y matches the picture.
  const pannelli pp = pannelli_di(e);
  posizioni_profilo_linea r;
  r.alto = pp.sopra.y0;
  r.basso = pp.sotto.y0 + pp.sotto.altezza;
  for (const double m : metri) r.punti.push_back({pp.sopra.x(m), pp.sopra.y(quota_a(e, m))});
  return r;
}

}  // namespace scenario
