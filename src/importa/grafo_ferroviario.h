// The rail graph and the route through it: the nodes of the rail ways joined
// by their segments (so ways split in pieces or drawn backwards join at their
// shared nodes), the stations snapped to the nearest track, and the shortest
// path from station to station. Main and branch lines are preferred, service
// tracks (sidings, yards) avoided unless nothing else joins the stations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "importa/dati_osm.h"

namespace scenario::importa {

// One step of the route: from node `da` to node `a` (indices into dati_osm's
// nodes) along way `via`, `avanti` when in the way's own direction.
struct passo_percorso {
  int64_t da = 0;
  int64_t a = 0;
  size_t via = 0;
  bool avanti = true;
};

struct esito_percorso {
  std::vector<passo_percorso> passi;
  std::string errore;
};

// How far a station may stand from the track it is snapped to (metres).
inline constexpr double distanza_massima_stazione = 500;

class grafo_ferroviario {
 public:
  explicit grafo_ferroviario(const dati_osm& d);

  // The node nearest to the place, preferring main tracks; -1 when none lies
  // within distanza_massima_stazione.
  int64_t nodo_vicino(luogo l) const;

  // The cheapest path through the given nodes in order; an error line names
  // the two stations it could not join, and where the track breaks.
  esito_percorso percorso(const std::vector<int64_t>& tappe,
                          const std::vector<std::string>& nomi) const;

 private:
  struct arco {
    int64_t verso;
    double costo;
    size_t via;
    bool avanti;
  };
  const dati_osm& d_;
  std::vector<std::vector<arco>> archi_;
  std::vector<bool> di_servizio_;  // a node only on service tracks

  std::string dove_si_interrompe(int64_t da, int64_t a) const;
};

// The weight of a rail way's length in the path's cost.
double peso_via(const via_ferrata& v);

}  // namespace scenario::importa
