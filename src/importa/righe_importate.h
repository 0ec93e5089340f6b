// From OSM tags to rows: the stations and halts on the route (type, area
// from their platforms, name), the speed limits of `maxspeed` in the
// direction of travel with a board at each change, tunnels as terrain spans
// with a sign at the mouth, bridges as signs, the signals facing the train
// (or a default layout), and the kilometric origin of the milestones. Each
// object is put at its plan metre, on a grid cell left free by the others.
#pragma once

#include <string>
#include <vector>

#include "importa/adatta_curve.h"
#include "importa/dati_osm.h"
#include "importa/linea_importata.h"
#include "importa/percorso_geometrico.h"

namespace scenario::importa {

// A station the user named, with the path node it was snapped to.
struct tappa {
  size_t stazione = 0;  // index into dati_osm::stazioni
  size_t nodo = 0;      // index into percorso_geometrico::nodi
};

// Documented defaults.
inline constexpr int32_t area_stazione = 400;  // metres, without platforms
inline constexpr int32_t area_fermata = 200;
inline constexpr int32_t velocita_predefinita = 80;           // km/h, no maxspeed anywhere
inline constexpr double distanza_stazione_dal_binario = 150;  // metres, for other stations
inline constexpr int32_t sosta_stazione = 60;                 // seconds
inline constexpr int32_t sosta_fermata = 30;
inline constexpr int32_t distanza_blocco = 3000;  // metres between block signals

struct esito_righe {
  linea_importata linea;
  std::vector<std::string> note;  // what was left out, for the report
  std::string errore;
};

esito_righe componi_righe(const dati_osm& d, const percorso_geometrico& g, const adattamento& a,
                          const std::vector<tappa>& tappe);

// "80", "80 mph", "none": km/h rounded down to a multiple of 5; 0 when unknown.
int32_t leggi_maxspeed(std::string_view testo);

// "12.3", "12,3", "12.3+45" (km): metres; none when unreadable.
std::optional<double> leggi_posizione_km(std::string_view testo);

}  // namespace scenario::importa
