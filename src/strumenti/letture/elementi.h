// What the drawings show, read back from the three compiled files: the route
// length, the stations (table rows), the signals (grid type 1), the terrain
// spans (runs of cells of one mountain type), the tunnels (spans named by
// the "Galleria" / "Gall.elic." sign at their mouth), the slowdowns (a start
// cell, type 3, to the next end cell, type 2, with its speed), the line speed
// limit and the relative altitude built from the gradients. Positions are
// metres from the route start: a placed object in cell c stands at
// (c - 1) * 50; the profiles and the mountain type of cell c hold from
// c * 50 to c * 50 + 50.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/cella.h"
#include "compiler/tabella.h"

namespace scenario {

struct scenario_compilato {
  std::vector<cella> griglia;
  tabella righe{};
  tracciato piano;
};

// What a table row holds: the fixed header rows by number; below them a row
// with a name and nothing else is a sign text, any other filled row a
// station. Null for an empty row.
const char* ruolo_riga(size_t r, const voce_scenario& v);

struct stazione_linea {
  double posizione = 0;
  std::string nome;
};

// A tunnel. Its extent is its terrain span's; its name and posted length
// come from the tunnel sign at its mouth (the sign standing in the span, or
// the first span beginning within 300 m after it). A sign with no span of
// a tunnel's kind there gives a tunnel from the sign over its posted length
// (`tipo` 0); a span of kind 1 with no sign is an unnamed tunnel.
struct tratto_linea {
  double da = 0;
  double a = 0;
  std::string nome;                          // empty when no sign names it
  std::optional<double> lunghezza_cartello;  // the sign's "1186 m."
  std::optional<double> cartello;            // where the sign stands
  int tipo = 0;                              // the span's mountain type; 0: none

  // The sign's length and the span's differ by more than a cell.
  bool discorde() const;
};

// A run of cells of one mountain type (1, 2 or 3 as the compile stores
// them; any other byte as it stands).
struct montagna_linea {
  double da = 0;
  double a = 0;
  int tipo = 0;

  bool operator==(const montagna_linea&) const = default;
};

struct rallentamento_linea {
  double da = 0;
  double a = 0;
  int velocita = 0;  // km/h

  bool operator==(const rallentamento_linea&) const = default;
};

// A value that holds from `da` to `a`.
struct gradino {
  double da = 0;
  double a = 0;
  double valore = 0;

  bool operator==(const gradino&) const = default;
};

struct quota {
  double posizione = 0;
  double metri = 0;  // relative to the route start
};

struct elementi_linea {
  double lunghezza = 0;
  std::vector<stazione_linea> stazioni;
  std::vector<double> segnali;
  std::vector<montagna_linea> montagne;
  std::vector<tratto_linea> gallerie;
  std::vector<rallentamento_linea> rallentamenti;
  std::vector<gradino> limiti;    // km/h
  std::vector<gradino> pendenze;  // per mille, runs of one gradient
  std::vector<quota> quote;       // one at every cell boundary
  // Where a source that stopped at an error was read to: the gradients and
  // the plan (line source), the speed limits and adhesion (train-run
  // source). Beyond, the compiled files hold nothing the author wrote.
  std::optional<double> linea_letta_fino;
  std::optional<double> treno_letto_fino;
};

// Everything within 0 .. lunghezza; nothing in a malformed but well-laid-out
// file can make it fail, and the work grows with the files' size, never with
// its square. A tunnel's name is kept to `nome_galleria_massimo` bytes (cut
// with "..."): a sign's text may hold 65535, and thousands of cells may show it.
constexpr size_t nome_galleria_massimo = 255;
elementi_linea elementi_di(const scenario_compilato& s);

// The route length a grid and its table give (the header's, when it fits
// the grid), and the tunnels of elementi_linea from them alone: the compile
// checks its signs against its spans with the same reading.
double lunghezza_di(const std::vector<cella>& griglia, const tabella& righe);
std::vector<tratto_linea> gallerie_di(const std::vector<cella>& griglia, const tabella& righe,
                                      double lunghezza);

// The compile stopped at an error: `e` is cut where each source's profiles
// end (the fills stop at the last row read, and the cells after hold zeros
// no row wrote), and says so in linea_letta_fino / treno_letto_fino.
void taglia_non_letto(const scenario_compilato& s, elementi_linea& e);

// Runs of equal values of one profile of the cells (cell c holds from c * 50),
// cut at `lunghezza`: the line speed limit and the gradients above, the
// adhesion of the page's table.
std::vector<gradino> gradini_di(const scenario_compilato& s, double lunghezza,
                                double (*valore)(const cella&));

}  // namespace scenario
