// What the import keeps of an OpenStreetMap extract: the rail ways with their
// nodes' places, and the tagged nodes and ways that become rows (stations,
// platforms, signals, milestones, heights). Only these: a country extract
// leaves a few megabytes of them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace scenario::importa {

// A place in degrees (WGS84).
struct luogo {
  double lat = 0;
  double lon = 0;
};

using etichette = std::map<std::string, std::string, std::less<>>;

// A rail way (railway=rail) as mapped: its nodes in the way's order.
struct via_ferrata {
  int64_t id = 0;
  std::vector<int64_t> nodi;
  etichette tag;  // only the keys the import reads
};

// A tagged node, or a tagged way reduced to the middle of its nodes.
struct oggetto_osm {
  int64_t id = 0;
  bool e_via = false;
  luogo dove;
  etichette tag;
  double lunghezza = 0;  // a way's length in metres (platforms); 0 for a node
};

struct dati_osm {
  std::vector<via_ferrata> vie;
  // Places of the nodes of the rail ways, by id (sorted ids, same order).
  std::vector<int64_t> id_nodi;
  std::vector<luogo> luoghi_nodi;
  std::vector<bool> nodo_trovato;
  std::vector<oggetto_osm> stazioni;  // railway=station|halt, public_transport=station
  std::vector<oggetto_osm> banchine;  // railway=platform, public_transport=platform
  std::vector<oggetto_osm> segnali;   // railway=signal
  std::vector<oggetto_osm> cippi;     // railway=milestone
  std::map<int64_t, double> quote;    // ele= of the rail ways' nodes, metres

  // Index of node `id` among the rail ways' nodes, or -1.
  int64_t indice_nodo(int64_t id) const;
};

}  // namespace scenario::importa
