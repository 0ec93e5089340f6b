// What the driver's documents need from a compiled scenario, read from the
// run state after a clean compile: the stations (table rows from 1), the
// changes of the line speed limit (grid profile), the slowdowns (a start
// cell to its end cell, with speed and the whole-train mark `f_tt`), the
// tunnels (their "Galleria" or "Gall.elic." signs), the kilometric stretches
// and the train's braked-mass percentage. Positions are metres from the
// route start: a placed object in cell c stands at (c - 1) * 50, a profile
// value of cell c holds from c * 50.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/stato.h"
#include "documents/progressiva.h"

namespace scenario {

struct stazione_documento {
  int32_t posizione = 0;
  int32_t inizio = 0;  // the station's area
  int32_t fine = 0;
  std::string nome;
  // A timetabled point: a stop value or a time (0 and 00.00.00 mark none).
  bool con_orario = false;
  int32_t orario = 0;  // seconds of the day
  int32_t sosta = 0;   // the stop value, in seconds
};

struct cambio_velocita {
  int32_t posizione = 0;
  int32_t velocita = 0;  // km/h

  bool operator==(const cambio_velocita&) const = default;
};

struct rallentamento_documento {
  int32_t posizione = 0;
  int32_t lunghezza = 0;
  int32_t velocita = 0;
  bool tutto_treno = false;  // f_tt: to be respected with the whole train

  bool operator==(const rallentamento_documento&) const = default;
};

struct galleria_documento {
  int32_t imbocco = 0;
  std::optional<int32_t> uscita;  // none when the sign gives no length
  std::string nome;

  bool operator==(const galleria_documento&) const = default;
};

struct fatti_scenario {
  std::string nome_linea;
  std::string nome_treno;
  int32_t massa_frenata = 0;  // per cent
  int32_t lunghezza = 0;      // of the route, m
  std::vector<stazione_documento> stazioni;
  std::vector<cambio_velocita> limiti;  // the first at 0, then each change
  std::vector<rallentamento_documento> rallentamenti;
  std::vector<galleria_documento> gallerie;
  std::vector<tratto_progressiva> tratti;
};

fatti_scenario fatti_di(const stato& s);

// A tunnel sign's text, "(Galleria)(CRESTA ROSSA)(2000 m.)": its name and
// length, when its first group is a tunnel's kind word.
std::optional<galleria_documento> galleria_da_cartello(int32_t posizione, std::string_view testo);

}  // namespace scenario
