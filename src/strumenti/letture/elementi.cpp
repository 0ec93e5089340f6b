#include "strumenti/letture/elementi.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "compiler/misure_griglia.h"
#include "sources/parole_chiave.h"

namespace scenario {

namespace {

constexpr double metri = metri_cella;
constexpr double margine = margine_griglia;

// A placed object's position from its cell.
double posizione_oggetto(size_t c) {
  return static_cast<double>(metri_oggetto(static_cast<int64_t>(c)));
}

double lunghezza_griglia(const std::vector<cella>& griglia, const tabella& righe) {
  const double massimo = metri * static_cast<double>(griglia.empty() ? 0 : griglia.size() - 1);
  const double l = righe[riga_treno].fine;
  if (l > 0 && l <= massimo) return l;
  // A header that does not fit the grid: the grid less its spare cells.
  return massimo > margine ? massimo - margine : std::max(massimo, metri);
}

std::string senza_spazi_ai_lati(std::string_view t) {
  const size_t a = t.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return std::string(t.substr(a, t.find_last_not_of(' ') - a + 1));
}

// The bracketed groups of a sign text: "(Galleria)( VELMO  )(1186 m. )".
std::vector<std::string> gruppi(std::string_view testo) {
  std::vector<std::string> g;
  for (size_t i = testo.find('('); i != std::string_view::npos; i = testo.find('(', i)) {
    const size_t chiusa = testo.find(')', i + 1);
    if (chiusa == std::string_view::npos) break;
    g.push_back(senza_spazi_ai_lati(testo.substr(i + 1, chiusa - i - 1)));
    i = chiusa + 1;
  }
  return g;
}

// "1186 m." gives 1186; a group that is no length gives none.
std::optional<double> lunghezza_in(std::string_view g) {
  size_t i = 0;
  double n = 0;
  while (i < g.size() && i < 9 && g[i] >= '0' && g[i] <= '9') n = n * 10 + (g[i++] - '0');
  if (i == 0) return std::nullopt;
  while (i < g.size() && g[i] == ' ') ++i;
  if (i < g.size() && g[i] == 'm') return n;
  return std::nullopt;
}

struct cartello_galleria {
  double posizione = 0;
  std::string nome;
  std::optional<double> lunghezza;
};

// What a sign's text says of a tunnel: nothing (not a tunnel sign), or its
// name and length.
std::optional<cartello_galleria> leggi_cartello(const std::string& testo) {
  if (!contiene(testo, "gall")) return std::nullopt;
  cartello_galleria g{0, {}, std::nullopt};
  for (const std::string& gruppo : gruppi(testo)) {
    if (const auto l = lunghezza_in(gruppo)) {
      g.lunghezza = l;
    } else if (!contiene(gruppo, "gall") && g.nome.empty()) {
      g.nome = gruppo;
    }
  }
  if (g.nome.size() > nome_galleria_massimo)
    g.nome = g.nome.substr(0, nome_galleria_massimo - 1) + '\x85';
  return g;
}

// Each table row's text is read once, however many cells show it.
std::vector<cartello_galleria> cartelli_gallerie(const std::vector<cella>& griglia,
                                                 const tabella& righe) {
  std::vector<std::optional<std::optional<cartello_galleria>>> letti(righe_tabella);
  std::vector<cartello_galleria> r;
  for (size_t c = 0; c < griglia.size(); ++c) {
    const cella& k = griglia[c];
    if (k.tipo_cella != cartello_indicatore || k.valore1 < 1 || k.valore1 >= righe_tabella)
      continue;
    auto& letto = letti[static_cast<size_t>(k.valore1)];
    if (!letto) letto = leggi_cartello(righe[static_cast<size_t>(k.valore1)].nome);
    if (!*letto) continue;
    cartello_galleria g = **letto;
    g.posizione = posizione_oggetto(c);
    r.push_back(std::move(g));
  }
  return r;
}

// Runs of cells of one non-zero mountain type, cut at the route's end.
std::vector<montagna_linea> montagne_di(const std::vector<cella>& griglia, double l) {
  std::vector<montagna_linea> r;
  for (size_t c = 0; c < griglia.size() && static_cast<double>(c) * metri < l; ++c) {
    const int tipo = griglia[c].tipo_montagna;
    if (tipo == 0) continue;
    const double da = static_cast<double>(c) * metri;
    const double a = std::min(da + metri, l);
    if (!r.empty() && r.back().a == da && r.back().tipo == tipo) {
      r.back().a = a;
    } else {
      r.push_back({da, a, tipo});
    }
  }
  return r;
}

// The kinds a tunnel's span may be: 1, and 3, which the 150 m rule gives a
// span that follows another closely (tunnels in a row).
bool tipo_di_galleria(int tipo) { return tipo == 1 || tipo == 3; }

// Each sign, in cell order, takes the span it stands in, else the first
// one beginning within 300 m after it, of a tunnel's kind and not taken by
// an earlier sign; without one the tunnel is the sign's posted length. The
// spans of kind 1 left are tunnels with no name. Spans are sorted: a sign
// finds its span by bisection and skips taken ones along a chain of next
// free ones, so the work grows with the signs and spans, never with their
// product.
std::vector<tratto_linea> gallerie_della_griglia(const std::vector<cella>& griglia,
                                                 const tabella& righe, double l) {
  std::vector<montagna_linea> spazi;
  for (const montagna_linea& m : montagne_di(griglia, l)) {
    if (tipo_di_galleria(m.tipo)) spazi.push_back(m);
  }
  std::vector<bool> usate(spazi.size(), false);
  // prossima[i]: the first span at or after i not yet taken (path halving).
  std::vector<size_t> prossima(spazi.size() + 1);
  for (size_t i = 0; i < prossima.size(); ++i) prossima[i] = i;
  const auto libera_da = [&](size_t i) {
    while (prossima[i] != i) {
      prossima[i] = prossima[prossima[i]];
      i = prossima[i];
    }
    return i;
  };
  const auto prendi = [&](size_t i) {
    usate[i] = true;
    prossima[i] = i + 1;
  };
  std::vector<tratto_linea> r;
  for (const cartello_galleria& g : cartelli_gallerie(griglia, righe)) {
    const double p = g.posizione;
    tratto_linea t{p, p + g.lunghezza.value_or(metri), g.nome, g.lunghezza, p, 0};
    // The span it stands in: the last one beginning at or before it.
    const auto dopo = std::upper_bound(spazi.begin(), spazi.end(), p,
                                       [](double x, const montagna_linea& m) { return x < m.da; });
    const auto i_dopo = static_cast<size_t>(dopo - spazi.begin());
    std::optional<size_t> scelto;
    if (i_dopo > 0 && !usate[i_dopo - 1] && spazi[i_dopo - 1].a > p) scelto = i_dopo - 1;
    if (!scelto) {
      const size_t i = libera_da(i_dopo);
      if (i < spazi.size() && spazi[i].da <= p + 300) scelto = i;
    }
    if (scelto) {
      t.da = spazi[*scelto].da;
      t.a = spazi[*scelto].a;
      t.tipo = spazi[*scelto].tipo;
      prendi(*scelto);
    }
    r.push_back(std::move(t));
  }
  for (size_t i = 0; i < spazi.size(); ++i) {
    if (!usate[i] && spazi[i].tipo == 1) r.push_back({spazi[i].da, spazi[i].a, {}, {}, {}, 1});
  }
  for (tratto_linea& t : r) {
    t.da = std::clamp(t.da, 0.0, l);
    t.a = std::clamp(t.a, t.da, l);
  }
  std::erase_if(r, [](const tratto_linea& t) { return t.a <= t.da; });
  std::stable_sort(r.begin(), r.end(),
                   [](const tratto_linea& a, const tratto_linea& b) { return a.da < b.da; });
  return r;
}

// The cell after the last one whose profile byte is not zero: where a fill
// that stopped early ended.
size_t fine_riempimento(const std::vector<cella>& griglia, uint8_t cella::*campo) {
  for (size_t c = griglia.size(); c-- > 0;) {
    if (griglia[c].*campo != 0) return c + 1;
  }
  return 0;
}

template <typename T>
void taglia(std::vector<T>& v, double fino) {
  std::erase_if(v, [fino](const T& x) { return x.da >= fino; });
  if (!v.empty()) v.back().a = std::min(v.back().a, fino);
}

// From each start cell to the next end cell; a start with its end in its own
// cell (no end cell before the next start) covers that one cell.
std::vector<rallentamento_linea> rallentamenti_di(const scenario_compilato& s, double l) {
  std::vector<rallentamento_linea> r;
  const auto& g = s.griglia;
  for (size_t c = 0; c < g.size(); ++c) {
    if (g[c].tipo_cella != inizio_rallentamento) continue;
    size_t e = c;
    for (size_t k = c + 1; k < g.size() && g[k].tipo_cella != inizio_rallentamento; ++k) {
      if (g[k].tipo_cella == fine_rallentamento) {
        e = k;
        break;
      }
    }
    const double da = posizione_oggetto(c);
    const double a = e == c ? da + metri : posizione_oggetto(e);
    if (da >= 0 && da < l) r.push_back({da, std::min(a, l), g[c].valore1});
  }
  return r;
}

// Each cell climbs by its gradient (per mille, stored plus 100) over its
// 50 m, or over the part of them before the route's end.
std::vector<quota> quote_di(const scenario_compilato& s, double l) {
  std::vector<quota> r{{0, 0}};
  for (size_t c = 0; c < s.griglia.size() && static_cast<double>(c) * metri < l; ++c) {
    const double da = static_cast<double>(c) * metri;
    const double a = std::min(da + metri, l);
    const double pendenza = (s.griglia[c].pendenza - 100) / 1000.0;
    r.push_back({a, r.back().metri + pendenza * (a - da)});
  }
  return r;
}

}  // namespace

const char* ruolo_riga(size_t r, const voce_scenario& v) {
  if (r >= 81 && r <= 83) return "progressiva";
  if (r == riga_treno) return "treno";
  if (r == riga_linea) return "linea";
  if (r == riga_servizio) return "servizio";
  if (v == voce_scenario{}) return nullptr;
  voce_scenario senza_nome = v;
  senza_nome.nome.clear();
  return senza_nome == voce_scenario{} ? "cartello" : "stazione";
}

bool tratto_linea::discorde() const {
  return tipo != 0 && lunghezza_cartello && std::fabs(*lunghezza_cartello - (a - da)) > metri;
}

double lunghezza_di(const std::vector<cella>& griglia, const tabella& righe) {
  return lunghezza_griglia(griglia, righe);
}

std::vector<tratto_linea> gallerie_di(const std::vector<cella>& griglia, const tabella& righe,
                                      double lunghezza) {
  return gallerie_della_griglia(griglia, righe, lunghezza);
}

void taglia_non_letto(const scenario_compilato& s, elementi_linea& e) {
  const double l = e.lunghezza;
  const double linea = static_cast<double>(fine_riempimento(s.griglia, &cella::pendenza)) * metri;
  const double treno =
      static_cast<double>(std::min(fine_riempimento(s.griglia, &cella::vel_limite),
                                   fine_riempimento(s.griglia, &cella::aderenza))) *
      metri;
  if (linea < l) {
    e.linea_letta_fino = linea;
    taglia(e.pendenze, linea);
    std::erase_if(e.quote, [linea](const quota& q) { return q.posizione > linea; });
  }
  if (treno < l) {
    e.treno_letto_fino = treno;
    taglia(e.limiti, treno);
  }
}

elementi_linea elementi_di(const scenario_compilato& s) {
  elementi_linea e;
  e.lunghezza = lunghezza_griglia(s.griglia, s.righe);

  const double l = e.lunghezza;
  for (size_t r = 1; r <= static_cast<size_t>(prima_riga_cartelli); ++r) {
    const voce_scenario& v = s.righe[r];
    const char* ruolo = ruolo_riga(r, v);
    if (ruolo != nullptr && std::string_view(ruolo) == "stazione" && v.posizione >= 0 &&
        v.posizione <= l) {
      e.stazioni.push_back({static_cast<double>(v.posizione), v.nome});
    }
  }
  for (size_t c = 0; c < s.griglia.size(); ++c) {
    const double p = posizione_oggetto(c);
    if (s.griglia[c].tipo_cella == segnale && p >= 0 && p <= l) e.segnali.push_back(p);
  }
  e.montagne = montagne_di(s.griglia, l);
  e.gallerie = gallerie_della_griglia(s.griglia, s.righe, l);
  e.rallentamenti = rallentamenti_di(s, l);
  e.limiti = gradini_di(s, l, [](const cella& c) { return c.vel_limite * 5.0; });
  e.pendenze = gradini_di(s, l, [](const cella& c) { return c.pendenza - 100.0; });
  e.quote = quote_di(s, l);
  return e;
}

std::vector<gradino> gradini_di(const scenario_compilato& s, double lunghezza,
                                double (*valore)(const cella&)) {
  std::vector<gradino> r;
  for (size_t c = 0; c < s.griglia.size() && static_cast<double>(c) * metri < lunghezza; ++c) {
    const double da = static_cast<double>(c) * metri;
    const double a = std::min(da + metri, lunghezza);
    const double v = valore(s.griglia[c]);
    if (!r.empty() && r.back().valore == v) {
      r.back().a = a;
    } else {
      r.push_back({da, a, v});
    }
  }
  return r;
}

}  // namespace scenario
