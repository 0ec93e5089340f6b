// The route as geometry: the path's nodes in the local plane, with the
// chainage (metres along the drawn track) of each, and the way each step
// runs on; the mapping from the drawn track's chainage to the compiled
// plan's metres, which the fit fixes.
#pragma once

#include <cstdint>
#include <vector>

#include "importa/dati_osm.h"
#include "importa/grafo_ferroviario.h"
#include "importa/linea_piana.h"
#include "importa/piano_locale.h"

namespace scenario::importa {

struct percorso_geometrico {
  std::vector<int64_t> nodi;          // indices into dati_osm's nodes, in route order
  std::vector<passo_percorso> passi;  // passi[i] runs from nodi[i] to nodi[i + 1]
  std::vector<double> progressiva;    // of each node (metres)
  std::vector<punto_piano> punti;     // of each node, in the plane
  piano_locale piano{{0, 0}};

  double lunghezza() const { return progressiva.empty() ? 0 : progressiva.back(); }
  // The chainage of the route's point nearest to a place, and its distance.
  linea_piana::vicino proietta(luogo l) const;
  // The step whose stretch holds chainage c.
  size_t passo_a(double c) const;
};

// The path in the plane, centred on its nodes' middle.
percorso_geometrico geometria(const dati_osm& d, const std::vector<passo_percorso>& passi);

// The plan metre where the drawn track's chainage c stands, from the fit's
// chainage at each plan point.
int32_t metro_di(const std::vector<double>& progressiva_piano, double c);

}  // namespace scenario::importa
