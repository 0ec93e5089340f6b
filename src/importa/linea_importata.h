// The imported line as values, before it is text: every row of the two
// sources the import writes, in route metres (the compiled plan's own
// metres, so each object stands where the plan draws its place).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "importa/adatta_curve.h"

namespace scenario::importa {

enum class tipo_stazione { partenza, stazione, fermata, arrivo };

struct stazione_importata {
  std::string nome;  // one-byte text
  int32_t posizione = 0;
  tipo_stazione tipo = tipo_stazione::stazione;
  int32_t lunghezza = 400;  // the area, a multiple of 100
  int32_t sosta = 0;        // seconds
  int32_t orario = 0;       // seconds after midnight: departure (arrival at the last)
};

struct limite_velocita {
  int32_t posizione = 0;
  int32_t velocita = 0;  // km/h, a multiple of 5
};

struct tratto_montagna {
  int32_t inizio = 0;
  int32_t fine = 0;
};

struct cartello {
  int32_t posizione = 0;
  std::string testo;
};

enum class tipo_segnale { avviso_ingresso, partenza };

struct segnale_importato {
  int32_t posizione = 0;
  tipo_segnale tipo = tipo_segnale::avviso_ingresso;
};

struct pendenza_importata {
  int32_t posizione = 0;
  int32_t per_mille = 0;
};

struct origine_km {
  int32_t riferimento = 0;  // metres: the kilometric value at the route start
  bool discendente = false;
};

struct linea_importata {
  int32_t lunghezza = 0;
  origine_km origine;
  std::vector<riga_curva> curve;
  std::string nota_curve;  // a comment row, when the rows are not the fit's alone
  std::vector<pendenza_importata> pendenze;
  std::string nota_pendenze;  // where the heights came from (a comment row)
  std::vector<tratto_montagna> gallerie;
  std::vector<limite_velocita> limiti;  // also the boards
  std::vector<int32_t> tabelle;         // the boards' positions, one per limit after the first
  std::vector<cartello> cartelli;
  std::vector<stazione_importata> stazioni;
  std::vector<segnale_importato> segnali;
  bool segnali_predefiniti = false;  // no signal in the data: the default layout
  int32_t orologio = 0;              // seconds after midnight
};

}  // namespace scenario::importa
