// Synthetic OpenStreetMap extracts with known answers, for the import's
// tests and benchmark: a line drawn from known straights and arcs (the
// truth, every metre), sampled the way mappers draw it (nodes every 20 to
// 200 m, closer on tight curves, with noise), split into ways of which some
// run backwards, with stations, a parallel siding, speed limits, a tunnel,
// signals, milestones and heights; written with libosmium's own writer.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "compiler/passo_tracciato.h"
#include "importa/dati_osm.h"

namespace scenario::prova {

using coppie_tag = std::vector<std::pair<std::string, std::string>>;

struct nodo_prova {
  int64_t id = 0;
  importa::luogo dove;
  coppie_tag tag;
};

struct via_prova {
  int64_t id = 0;
  std::vector<int64_t> nodi;
  coppie_tag tag;
};

struct mappa_prova {
  std::vector<nodo_prova> nodi;
  std::vector<via_prova> vie;
};

// Written with libosmium to `percorso` (its format from the extension:
// .osm, .osm.pbf, .osm.bz2); returns the file's bytes.
std::string scrivi_mappa(const mappa_prova& m, const std::string& percorso);

// One piece of the drawn line: a straight (raggio 0) or an arc.
struct elemento {
  double lunghezza = 0;
  double raggio = 0;
  bool sinistra = false;
};

// The truth: a point every metre, from (0, 0) heading north.
std::vector<punto_piano> disegna(const std::vector<elemento>& e);

// What the line carries at a chainage of the truth (metres).
struct stazione_prova {
  double s;
  std::string nome;
  bool fermata = false;
  double lato = 25;  // metres to the left of the track
};
struct pezzo_prova {
  double da;       // the way starts here (its end is the next piece's start)
  coppie_tag tag;  // besides railway=rail
  bool rovescia = false;
};
struct segnale_prova {
  double s;
  std::string verso;  // railway:signal:direction, relative to travel: "forward", "backward"
};
struct cippo_prova {
  double s;
  std::string valore;  // railway:position
};

struct linea_prova {
  std::vector<elemento> elementi;
  std::vector<stazione_prova> stazioni;
  std::vector<pezzo_prova> pezzi;
  std::vector<segnale_prova> segnali;
  std::vector<cippo_prova> cippi;
  double rumore = 2;     // metres, each coordinate, uniform
  double pendenza = 0;   // per mille, as `ele` of every node; 0: no `ele`
  bool raccordo = true;  // a service siding beside the line, 6 m to the right
  // Nodes at most this far apart on straights (as mappers often leave a
  // straight with its two end nodes alone: a very large value).
  double passo_rettifilo = 200;
  uint32_t seme = 1;
  int64_t primo_id = 1;
};

struct mappa_con_verita {
  mappa_prova mappa;
  std::vector<punto_piano> verita;  // in the test's plane
  importa::luogo centro;            // of the test's plane
};

mappa_con_verita costruisci(const linea_prova& l);

// The line of most tests: 13 km of straights and arcs of 300 to 10000 m both
// sides, stations Alfa (start), Bèta (a halt) and Gamma (end).
linea_prova linea_tipo();

// A long line: about 50 km of straights and curves of 300 to 10000 m
// alternating sides, seven stations (two halts), ways split every few
// kilometres (some reversed) with changing limits, three tunnels, signals and
// milestones; the same line on every run.
linea_prova linea_lunga();

}  // namespace scenario::prova
