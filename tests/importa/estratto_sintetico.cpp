/*
 * Builds synthetic OpenStreetMap extracts of a rail line whose true shape is known, for tests.
 * disegna traces the centreline metre by metre from straight and curved elements. costruisci
 * samples that line into jittered nodes, splits it into railway=rail ways by piece, and adds
 * stations, milestones, signals and an optional siding. scrivi_mappa writes the map through
 * libosmium and returns the file's bytes. linea_tipo and linea_lunga give two ready lines, about
 * 12 km and just over 50 km long.
 */
#include "importa/estratto_sintetico.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <osmium/builder/attr.hpp>
#include <osmium/io/any_output.hpp>
#include <osmium/io/file.hpp>
#include <osmium/memory/buffer.hpp>

#include "importa/piano_locale.h"

namespace scenario::prova {

namespace {

// A small generator of our own: the same numbers with every compiler.
class casuale {
 public:
  // The state is updated by xorshift; the seed is mixed so that a seed of 0 starts at 1 rather
  // than at the all-zero state, which xorshift would never leave.
  explicit casuale(uint32_t seme) : x_(seme * 2654435761u + 1) {}
  double uniforme(double a, double b) {
    x_ ^= x_ << 13;
    x_ ^= x_ >> 17;
    x_ ^= x_ << 5;
    // Maps the state to one of a million steps in [a, b), so b itself is never returned.
    return a + (b - a) * (x_ % 1000000u) / 1000000.0;
  }

 private:
  uint32_t x_;
};

}  // namespace

std::string scrivi_mappa(const mappa_prova& m, const std::string& percorso) {
  using namespace osmium::builder::attr;
  osmium::memory::Buffer buffer{1024 * 1024, osmium::memory::Buffer::auto_grow::yes};
  std::vector<const nodo_prova*> nodi;
  for (const nodo_prova& n : m.nodi) nodi.push_back(&n);
  // Nodes are written sorted by id, and all of them before the ways.
  std::sort(nodi.begin(), nodi.end(), [](auto* a, auto* b) { return a->id < b->id; });
  for (const nodo_prova* n : nodi) {
    osmium::builder::add_node(buffer, _id(n->id), _version(1),
                              _location(osmium::Location{n->dove.lon, n->dove.lat}), _tags(n->tag));
  }
  for (const via_prova& v : m.vie) {
    osmium::builder::add_way(buffer, _id(v.id), _version(1), _nodes(v.nodi), _tags(v.tag));
  }
  // Any old file is removed first; libosmium picks the output format from the extension of
  // percorso.
  std::filesystem::remove(percorso);
  osmium::io::Writer scrittore{percorso, osmium::io::overwrite::allow};
  scrittore(std::move(buffer));
  scrittore.close();
  // The file is read back whole, so tests get the exact bytes the format produced.
  std::ifstream f(percorso, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::vector<punto_piano> disegna(const std::vector<elemento>& e) {
  // Starts at the origin heading along the y axis (pi/2); each element adds one point per metre of
  // its rounded length.
  std::vector<punto_piano> p{{0, 0}};
  double rotta = std::numbers::pi / 2;
  for (const elemento& x : e) {
    const auto n = static_cast<int>(std::lround(x.lunghezza));
    for (int i = 0; i < n; ++i) {
      // Curvature is 1/radius, positive to the left, and 0 on a straight: radius 1000 to the right
      // turns by -0.001 rad per metre.
      const double k = x.raggio > 0 ? (x.sinistra ? 1 : -1) / x.raggio : 0;
      // The midpoint rule: the chord of each metre of arc, exact for circles.
      const double media = rotta + k / 2;
      p.push_back({p.back().x + std::cos(media), p.back().y + std::sin(media)});
      rotta += k;
    }
  }
  return p;
}

mappa_con_verita costruisci(const linea_prova& l) {
  mappa_con_verita r;
  // One point per metre, so the point count minus one is the length in metres.
  r.verita = disegna(l.elementi);
  r.centro = {45.5, 9.2};
  const importa::piano_locale piano(r.centro);
  casuale caso(l.seme);
  const auto lunghezza = static_cast<double>(r.verita.size() - 1);
  // Interpolates the true line at chainage s between the two surrounding metre points; the index
  // is clamped, so s at or past the end uses the last segment.
  const auto punto = [&r](double s) {
    const auto i = std::clamp<size_t>(static_cast<size_t>(std::floor(s)), 0, r.verita.size() - 2);
    const double t = s - static_cast<double>(i);
    return punto_piano{r.verita[i].x + (r.verita[i + 1].x - r.verita[i].x) * t,
                       r.verita[i].y + (r.verita[i + 1].y - r.verita[i].y) * t};
  };
  // The radius of the element that contains s, or 0 past the end.
  const auto raggio_a = [&l](double s) {
    double da = 0;
    for (const elemento& e : l.elementi) {
      if (s < da + e.lunghezza) return e.raggio;
      da += e.lunghezza;
    }
    return 0.0;
  };
  // Chainages that must carry a node: where curves begin and end (mappers
  // put one at each tangent point), stations, way ends, signals.
  std::vector<double> obbligati{0, lunghezza};
  double confine = 0;
  // Running sums of element lengths give each curve's start and end.
  for (const elemento& e : l.elementi) obbligati.push_back(confine += e.lunghezza);
  for (const stazione_prova& s : l.stazioni) obbligati.push_back(s.s);
  for (const pezzo_prova& p : l.pezzi) obbligati.push_back(p.da);
  for (const segnale_prova& s : l.segnali) obbligati.push_back(s.s);
  std::sort(obbligati.begin(), obbligati.end());
  std::vector<double> posti;
  size_t k = 0;
  for (double s = 0; s < lunghezza;) {
    const double raggio = raggio_a(s);
    const double passo =
        raggio > 0 ? std::clamp(std::sqrt(8 * raggio * 0.5), 20.0, 200.0) : l.passo_rettifilo;
    // The step is then shortened at random to 75 to 100% of itself.
    double prossimo = s + passo * caso.uniforme(0.75, 1.0);
    while (k < obbligati.size() && obbligati[k] <= s) ++k;
    // A compulsory chainage reached before the next node takes its place, so each one lands
    // exactly on a node.
    if (k < obbligati.size() && obbligati[k] <= prossimo) prossimo = obbligati[k];
    posti.push_back(s);
    s = prossimo;
  }
  // The end always gets a node, since the loop stops before reaching it.
  posti.push_back(lunghezza);
  int64_t id = l.primo_id;
  std::map<double, int64_t> nodo_a;
  for (const double s : posti) {
    const punto_piano q = punto(s);
    // Each node's plane position is jittered by up to rumore in x and y, then projected back to
    // latitude and longitude about the centre.
    nodo_prova n{id++,
                 piano.inverso({q.x + caso.uniforme(-l.rumore, l.rumore),
                                q.y + caso.uniforme(-l.rumore, l.rumore)}),
                 {}};
    // With a gradient, ele is 100 plus pendenza per thousand of chainage: pendenza 8 at 2500 m
    // gives 120.
    if (l.pendenza != 0) n.tag.push_back({"ele", std::to_string(100 + l.pendenza * s / 1000)});
    nodo_a[s] = n.id;
    r.mappa.nodi.push_back(n);
  }
  // The first node at or after s less 1 mm, so an exact chainage finds its own node; past the last
  // node it returns the last one.
  const auto nodo_vicino = [&nodo_a](double s) {
    auto it = nodo_a.lower_bound(s - 0.001);
    if (it == nodo_a.end()) --it;
    return it;
  };
  // Returns the tags of node n, falling back to the first node's tags if no node has that id.
  const auto tag_di = [&r](int64_t n) -> coppie_tag& {
    for (nodo_prova& x : r.mappa.nodi)
      if (x.id == n) return x.tag;
    return r.mappa.nodi.front().tag;
  };
  // The ways: each piece from its start to the next piece's start.
  int64_t via = l.primo_id;
  for (size_t i = 0; i < l.pezzi.size(); ++i) {
    const double da = l.pezzi[i].da, a = i + 1 < l.pezzi.size() ? l.pezzi[i + 1].da : lunghezza;
    via_prova v{via++, {}, {{"railway", "rail"}}};
    // Each way takes every node from its start through its end, so consecutive ways share their
    // boundary node.
    for (auto it = nodo_vicino(da); it != nodo_a.end() && it->first <= a + 0.001; ++it)
      v.nodi.push_back(it->second);
    // A reversed piece lists its nodes against the chainage.
    if (l.pezzi[i].rovescia) std::reverse(v.nodi.begin(), v.nodi.end());
    v.tag.insert(v.tag.end(), l.pezzi[i].tag.begin(), l.pezzi[i].tag.end());
    r.mappa.vie.push_back(v);
  }
  const auto a_lato = [&](double s, double lato) {
    const punto_piano p = punto(s), q = punto(s + 1);
    const double dx = q.x - p.x, dy = q.y - p.y, n = std::hypot(dx, dy);
    // Left of the direction of travel is positive.
    return piano.inverso({p.x - dy / n * lato, p.y + dx / n * lato});
  };
  for (const stazione_prova& s : l.stazioni) {
    // Stations are separate nodes beside the track, on no way.
    r.mappa.nodi.push_back({id++,
                            a_lato(s.s, s.lato),
                            {{"railway", s.fermata ? "halt" : "station"}, {"name", s.nome}}});
  }
  for (const cippo_prova& c : l.cippi) {
    r.mappa.nodi.push_back(
        {id++, a_lato(c.s, 4), {{"railway", "milestone"}, {"railway:position", c.valore}}});
  }
  for (const segnale_prova& s : l.segnali) {
    // The direction is written relative to the way the node lies on.
    bool rovescia = false;
    for (const pezzo_prova& p : l.pezzi) {
      // Takes the reversal flag of the last piece, in list order, whose start is at or before the
      // signal.
      if (p.da <= s.s) rovescia = p.rovescia;
    }
    std::string verso = s.verso;
    if (rovescia) verso = verso == "forward" ? "backward" : "forward";
    // The signal tags go on the track node at the signal's chainage.
    coppie_tag& t = tag_di(nodo_vicino(s.s)->second);
    t.push_back({"railway", "signal"});
    t.push_back({"railway:signal:main", "DE-ESO:hp"});
    t.push_back({"railway:signal:direction", verso});
  }
  // The length over 3000 m guarantees nodes near 1500 and 2500 m; nine new nodes, from 1550 to
  // 2350 m, lie between them.
  if (l.raccordo && lunghezza > 3000) {
    // A siding from the node near 1500 m to the one near 2500 m, 6 m to the right.
    via_prova v{via++, {nodo_vicino(1500)->second}, {{"railway", "rail"}, {"service", "siding"}}};
    for (double s = 1550; s < 2450; s += 100) {
      r.mappa.nodi.push_back({id, a_lato(s, -6), {}});
      v.nodi.push_back(id++);
    }
    v.nodi.push_back(nodo_vicino(2500)->second);
    r.mappa.vie.push_back(v);
  }
  return r;
}

linea_prova linea_tipo() {
  linea_prova l;
  l.elementi = {{1200, 0, false}, {700, 1000, false},  {800, 0, false},  {200, 300, true},
                {900, 0, false},  {800, 10000, false}, {600, 0, false},  {600, 600, false},
                {1200, 0, false}, {700, 2500, true},   {1000, 0, false}, {500, 5000, true},
                {800, 0, false},  {400, 400, false},   {1500, 0, false}};
  l.stazioni = {{300, "Alfa"}, {6300, "B\xc3\xa8ta", true}, {11600, "Gamma"}};
  // Pieces marked true are written reversed.
  l.pezzi = {
      {0, {{"usage", "main"}, {"maxspeed", "100"}}},
      {3000, {{"usage", "main"}, {"maxspeed", "100"}}, true},
      {4000, {{"usage", "main"}, {"maxspeed", "70"}}},
      {5000, {{"usage", "main"}, {"maxspeed:forward", "90"}, {"maxspeed:backward", "60"}}, true},
      {7300,
       {{"usage", "main"}, {"maxspeed", "90"}, {"tunnel", "yes"}, {"tunnel:name", "Monte Bello"}}},
      {8100, {{"usage", "main"}, {"maxspeed", "90"}}},
      {10000, {{"usage", "main"}, {"maxspeed", "120"}}, true}};
  l.segnali = {{2500, "forward"}, {5500, "backward"}, {9000, "forward"}};
  l.cippi = {{1300, "21.0"}, {10300, "12.0"}};
  l.pendenza = 8;
  return l;
}

linea_prova linea_lunga() {
  linea_prova l;
  constexpr std::array<double, 8> raggi{300, 1000, 600, 5000, 400, 2500, 10000, 800};
  constexpr std::array<double, 5> rettifili{900, 2200, 600, 1500, 3100};
  double s = 0;
  for (size_t i = 0; s < 50000; ++i) {
    const double raggio = raggi[i % raggi.size()];
    // Arcs of 15 to 40 degrees, shorter on the tight ones.
    const double angolo = (15 + static_cast<double>((i * 7) % 26)) * std::numbers::pi / 180;
    const double arco = std::min(raggio * angolo, 2500.0);
    l.elementi.push_back({rettifili[i % rettifili.size()], 0, false});
    l.elementi.push_back({std::round(arco), raggio, i % 2 == 1});
    s += rettifili[i % rettifili.size()] + std::round(arco);
  }
  l.elementi.push_back({1200, 0, false});
  s += 1200;
  // Omega sits 500 m before the end, whose length is known only after the loop.
  l.stazioni = {{300, "Alfa"},      {8200, "Beta"},        {15100, "Gamma", true}, {23500, "Delta"},
                {31800, "Epsilon"}, {40100, "Zeta", true}, {s - 500, "Omega"}};
  const std::array<const char*, 4> limiti{"100", "80", "120", "90"};
  // A new piece every 3700 m with cycling limits; every third piece, starting from the second, is
  // reversed.
  for (double da = 0, k = 0; da < s - 1000; da += 3700, ++k) {
    const auto i = static_cast<size_t>(k);
    coppie_tag t{{"usage", "main"}, {"maxspeed", limiti[i % limiti.size()]}};
    l.pezzi.push_back({da, t, i % 3 == 1});
  }
  // Three tunnels, each a way of its own inside the split pattern.
  for (const double imbocco : {11200.0, 27400.0, 44800.0}) {
    // Each tunnel goes in before the first piece starting after its entrance, and a reversed plain
    // piece 900 m later ends it.
    auto it = std::find_if(l.pezzi.begin(), l.pezzi.end(),
                           [imbocco](const pezzo_prova& p) { return p.da > imbocco; });
    coppie_tag t{{"usage", "main"}, {"maxspeed", "90"}, {"tunnel", "yes"}};
    it = l.pezzi.insert(it, {imbocco, t, false});
    l.pezzi.insert(it + 1, {imbocco + 900, {{"usage", "main"}, {"maxspeed", "90"}}, true});
  }
  l.segnali = {{5000, "forward"}, {19000, "forward"}, {36000, "backward"}};
  l.cippi = {{1300, "101.0"}, {30300, "130.0"}};
  l.pendenza = 5;
  l.seme = 11;
  return l;
}

}  // namespace scenario::prova
