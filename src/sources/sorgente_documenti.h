// The document source, LINEA_TRENO_documenti.txt: what the two scenario
// sources do not hold and the driver's documents show (the train's number and
// classification, the card's header texts, running speeds, passing and
// arrival times, the spelling of a place on the card or the form, the
// kilometric stretches of the documents, the notes' paragraphs, the author).
// Read from memory by the field reader, in the sources' field style; every
// row is optional. What is read other than written is a warning with its
// place; nothing in this source can stop a compile.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sources/lettore_campi.h"

namespace scenario {

struct avviso_documenti {
  int riga = 0;  // 1-based, as posizione_testo
  int colonna = 0;
  std::string testo;

  bool operator==(const avviso_documenti&) const = default;
};

// A row that names a route position, with where it was written (a position
// that no place of the documents has is warned about later).
template <typename valore>
struct al_punto {
  valore v{};
  posizione_testo dove;
};

struct progressiva_documenti {
  int32_t inizio = 0;
  int32_t riferimento = 0;
  int32_t verso = 0;  // 1: the values fall

  bool operator==(const progressiva_documenti&) const = default;
};

struct sorgente_documenti {
  std::optional<std::string> numero_treno;
  std::optional<std::string> classificazione;
  std::optional<std::string> rango;           // the card's speed class, "V140 C"
  std::optional<std::string> massa_bloccata;  // "280T"
  std::optional<std::string> nome_linea;      // "Brossalenta - Morla"
  std::optional<std::string> autore;
  std::optional<std::string> contatto;
  std::vector<progressiva_documenti> progressive;
  // By route position (m): running speed (km/h), times (seconds of the
  // day), names on the card and on the form.
  std::map<int32_t, al_punto<int32_t>> velocita_marcia;
  std::map<int32_t, al_punto<int32_t>> passaggi;
  std::map<int32_t, al_punto<int32_t>> arrivi;
  std::map<int32_t, al_punto<std::string>> nomi_scheda;
  std::map<int32_t, al_punto<std::string>> nomi_modulo;
  std::vector<std::string> paragrafi;  // lines as the author broke them
  std::vector<avviso_documenti> avvisi;
};

sorgente_documenti leggi_documenti(std::string_view testo, const std::string& etichetta);

}  // namespace scenario
