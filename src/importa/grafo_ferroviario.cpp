/*
 * Builds an undirected, weighted graph over the rail ways' node indices and finds routes through
 * it. The constructor turns each consecutive node pair of a way into two opposite edges, each
 * costing the segment's metres times the way's weight from peso_via. It also marks the nodes that
 * any non-service way touches. nodo_vicino snaps a place to a track node, and percorso runs
 * Dijkstra leg by leg between the given nodes. When a leg fails, dove_si_interrompe reports the
 * closest gap between the two parts. The graph holds a reference to the dati_osm, so that data
 * must outlive it.
 */
#include "importa/grafo_ferroviario.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <queue>
#include <unordered_map>

#include "importa/nomi.h"
#include "importa/piano_locale.h"

namespace scenario::importa {

namespace {

// A missing key gives an empty string, so callers treat an absent tag and an empty one alike.
std::string valore(const etichette& t, std::string_view k) {
  const auto it = t.find(k);
  return it == t.end() ? std::string() : it->second;
}

std::string luogo_testo(luogo l) {
  char b[64];
  std::snprintf(b, sizeof b, "%.6f, %.6f", l.lat, l.lon);
  return b;
}

// Nodes reachable from `da` (every edge, whatever its cost).
template <typename archi_t>
std::vector<bool> raggiungibili(const archi_t& archi, int64_t da) {
  // This is an iterative depth-first search with an explicit stack. Each node is marked when
  // pushed, so it enters the stack at most once.
  std::vector<bool> visto(archi.size(), false);
  std::vector<int64_t> pila{da};
  visto[static_cast<size_t>(da)] = true;
  while (!pila.empty()) {
    const int64_t n = pila.back();
    pila.pop_back();
    for (const auto& a : archi[static_cast<size_t>(n)]) {
      if (!visto[static_cast<size_t>(a.verso)]) {
        visto[static_cast<size_t>(a.verso)] = true;
        pila.push_back(a.verso);
      }
    }
  }
  return visto;
}

}  // namespace

// Any `service` tag wins over `usage`. For example, 1 km of siding costs 10000, the same as 10 km
// of main line. An untagged way weighs 1.2, and any other usage value weighs 2.
double peso_via(const via_ferrata& v) {
  if (!valore(v.tag, "service").empty()) return 10;
  const std::string uso = valore(v.tag, "usage");
  if (uso == "main" || uso == "branch") return 1;
  if (uso.empty()) return 1.2;
  return 2;
}

grafo_ferroviario::grafo_ferroviario(const dati_osm& d)
    : d_(d), archi_(d.id_nodi.size()), di_servizio_(d.id_nodi.size(), true) {
  for (size_t w = 0; w < d.vie.size(); ++w) {
    const via_ferrata& v = d.vie[w];
    const double peso = peso_via(v);
    const bool servizio = !valore(v.tag, "service").empty();
    int64_t prima = -1;
    for (const int64_t id : v.nodi) {
      const int64_t n = d.indice_nodo(id);
      if (n < 0) {
        prima = -1;  // a node missing from the extract breaks the way there
        continue;
      }
      if (!servizio) di_servizio_[static_cast<size_t>(n)] = false;
      // `prima != n` skips a node repeated consecutively in a way, which would otherwise make a
      // zero-length self-loop.
      if (prima >= 0 && prima != n) {
        const double l = distanza_metri(d.luoghi_nodi[static_cast<size_t>(prima)],
                                        d.luoghi_nodi[static_cast<size_t>(n)]);
        // Edges point both ways: `avanti` is true on the edge in the way's own order and false on
        // the reverse. `w` indexes d.vie, so a route step can find its way again.
        archi_[static_cast<size_t>(prima)].push_back({n, l * peso, w, true});
        archi_[static_cast<size_t>(n)].push_back({prima, l * peso, w, false});
      }
      prima = n;
    }
  }
}

// Scans every node linearly, so the cost grows with the node count on each call.
int64_t grafo_ferroviario::nodo_vicino(luogo l) const {
  int64_t migliore = -1;
  double distanza = distanza_massima_stazione;
  bool principale = false;
  for (size_t n = 0; n < archi_.size(); ++n) {
    // Nodes without edges are skipped: these are unfound nodes, or nodes whose only neighbours are
    // themselves.
    if (archi_[n].empty()) continue;
    const double x = distanza_metri(l, d_.luoghi_nodi[n]);
    if (x > distanza_massima_stazione) continue;
    // A main track within the distance wins over a nearer service track.
    const bool p = !di_servizio_[n];
    // Example: a service node at 50 m is taken first. A main node at 300 m then replaces it
    // because it is main. A main node at 200 m then replaces that on distance. After a main node
    // is chosen, no service node can replace it.
    if ((p && !principale) || (p == principale && x < distanza)) {
      migliore = static_cast<int64_t>(n);
      distanza = x;
      principale = p;
    }
  }
  return migliore;
}

std::string grafo_ferroviario::dove_si_interrompe(int64_t da, int64_t a) const {
  const std::vector<bool> qui = raggiungibili(archi_, da);
  const std::vector<bool> la = raggiungibili(archi_, a);
  // The two nearest nodes of the two networks, found through a grid of
  // cells of about 1 km so a large network is not compared pair by pair.
  std::unordered_map<int64_t, std::vector<size_t>> celle;
  const auto cella = [](luogo l, int dx, int dy) {
    // Cells are 0.01 degree. Longitude gives j within ±18001, so `i * 100000 + j` never gives two
    // cells the same key.
    const auto i = static_cast<int64_t>(std::floor(l.lat * 100)) + dy;
    const auto j = static_cast<int64_t>(std::floor(l.lon * 100)) + dx;
    return i * 100000 + j;
  };
  // Only nodes reachable from `a` go into the grid; the loop below probes it from the nodes
  // reachable from `da`.
  for (size_t n = 0; n < la.size(); ++n) {
    if (la[n]) celle[cella(d_.luoghi_nodi[n], 0, 0)].push_back(n);
  }
  double migliore = std::numeric_limits<double>::infinity();
  size_t p = 0, q = 0;
  for (size_t n = 0; n < qui.size(); ++n) {
    if (!qui[n]) continue;
    // Probing the 3×3 block of cells finds pairs that straddle a cell border. Nodes farther apart
    // than that are never compared.
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        const auto it = celle.find(cella(d_.luoghi_nodi[n], dx, dy));
        if (it == celle.end()) continue;
        for (const size_t m : it->second) {
          const double x = distanza_metri(d_.luoghi_nodi[n], d_.luoghi_nodi[m]);
          if (x < migliore) {
            migliore = x;
            p = n;
            q = m;
          }
        }
      }
    }
  }
  // No pair was found in neighbouring cells, so the error line ends after the stations' names.
  if (!std::isfinite(migliore)) return "";
  char b[160];
  // The text starts with ": " because it is appended to the station error built in percorso.
  std::snprintf(b, sizeof b, ": il binario si interrompe per %.0f m tra i nodi %lld e %lld (%s)",
                migliore, static_cast<long long>(d_.id_nodi[p]),
                static_cast<long long>(d_.id_nodi[q]), luogo_testo(d_.luoghi_nodi[p]).c_str());
  return b;
}

esito_percorso grafo_ferroviario::percorso(const std::vector<int64_t>& tappe,
                                           const std::vector<std::string>& nomi) const {
  esito_percorso r;
  const double infinito = std::numeric_limits<double>::infinity();
  std::vector<double> costo(archi_.size(), infinito);
  std::vector<int64_t> padre(archi_.size(), -1);
  // Records which of the parent's edges reached each node, so a step can carry that edge's way and
  // direction. It is not reset per leg, because it is read only where `padre` was set in the same
  // leg.
  std::vector<size_t> arco_padre(archi_.size(), 0);
  for (size_t t = 0; t + 1 < tappe.size(); ++t) {
    const int64_t da = tappe[t], a = tappe[t + 1];
    // Costs and parents are reset for each leg; legs share nothing but the stop node between them.
    std::fill(costo.begin(), costo.end(), infinito);
    std::fill(padre.begin(), padre.end(), -1);
    using voce = std::pair<double, int64_t>;
    std::priority_queue<voce, std::vector<voce>, std::greater<>> coda;
    costo[static_cast<size_t>(da)] = 0;
    coda.push({0, da});
    while (!coda.empty()) {
      const auto [c, n] = coda.top();
      coda.pop();
      // Stale queue entries, pushed before a cheaper cost was found, are skipped.
      if (c > costo[static_cast<size_t>(n)]) continue;
      // The target's cost is final once it is popped, so the search can stop early.
      if (n == a) break;
      const auto& uscenti = archi_[static_cast<size_t>(n)];
      for (size_t k = 0; k < uscenti.size(); ++k) {
        const arco& e = uscenti[k];
        const double nuovo = c + e.costo;
        if (nuovo < costo[static_cast<size_t>(e.verso)]) {
          costo[static_cast<size_t>(e.verso)] = nuovo;
          padre[static_cast<size_t>(e.verso)] = n;
          arco_padre[static_cast<size_t>(e.verso)] = k;
          coda.push({nuovo, e.verso});
        }
      }
    }
    // A leg from a node to itself gives no steps. `nomi` must be as long as `tappe`, because the
    // error indexes it with t and t + 1.
    if (da != a && padre[static_cast<size_t>(a)] < 0) {
      r.errore = nome_un_byte(nomi[t]) + " e " + nome_un_byte(nomi[t + 1]) +
                 " non sono collegate da binari (railway=rail)" + dove_si_interrompe(da, a);
      // Clearing the steps means a failed route never returns the legs that had already succeeded.
      r.passi.clear();
      return r;
    }
    std::vector<passo_percorso> tratto;
    // Walks back from `a` to `da`. For da→x→a this collects (x,a) then (da,x), and reversing gives
    // the steps in travel order.
    for (int64_t n = a; n != da; n = padre[static_cast<size_t>(n)]) {
      const int64_t p = padre[static_cast<size_t>(n)];
      const arco& e = archi_[static_cast<size_t>(p)][arco_padre[static_cast<size_t>(n)]];
      tratto.push_back({p, n, e.via, e.avanti});
    }
    r.passi.insert(r.passi.end(), tratto.rbegin(), tratto.rend());
  }
  return r;
}

}  // namespace scenario::importa
