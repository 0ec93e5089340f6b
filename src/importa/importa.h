// import: a line and a train run from an OpenStreetMap extract. Reads the
// extract, finds the named stations, routes between them over the rail
// ways, fits the curve rows to the drawn track, turns the tags into rows,
// computes the timetable and writes the two sources as text; then compiles
// them in memory (they must compile with no error and no warning) and
// measures the compiled plan against the drawn track. Nothing touches the
// disk here: the caller writes the two texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "importa/hgt.h"
#include "importa/lettura_osm.h"
#include "importa/linea_importata.h"
#include "importa/misura_adattamento.h"
#include "importa/scrivi_sorgenti.h"

namespace scenario::importa {

struct opzioni_importazione {
  std::string da;
  std::string a;
  std::vector<std::string> via;
  std::optional<std::string> nome_linea;
  std::optional<std::string> nome_treno;
  int32_t partenza = 8 * 3600;  // seconds after midnight
  std::vector<tessera_hgt> quote;
};

inline constexpr std::string_view treno_predefinito_importato = "R1";

enum class esito_importazione { fatto, dati_non_validi };

struct risultato_importazione {
  esito_importazione esito = esito_importazione::fatto;
  std::string errore;  // one line
  std::string nome_linea;
  std::string nome_treno;
  testi_sorgenti testi;
  linea_importata linea;
  misura adattamento;        // compiled plan against the drawn track
  double lunghezza_osm = 0;  // metres of drawn track
  std::vector<std::string> note;
};

risultato_importazione importa_linea(const estratto_osm& e, const opzioni_importazione& o);

// The same, on data already read (tests, the benchmark's second half).
risultato_importazione importa_da_dati(const dati_osm& d, const opzioni_importazione& o);

// The imported sources compiled in memory, as a user's compile would: empty
// when they compile with no message (the plan's points in `piano`), else why.
std::string compila_in_memoria(const risultato_importazione& r, std::vector<punto_piano>& piano);

// A name usable in file names from a station name: letters and digits,
// anything else one "_".
std::string identificatore(std::string_view nome);

// "HH:MM" into seconds after midnight.
std::optional<int32_t> leggi_ora(std::string_view testo);

}  // namespace scenario::importa
