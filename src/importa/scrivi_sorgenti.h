// The writer of the two sources from an imported line: the line source and
// the train-run source, laid out as the built-in ones are (keyword, comma,
// values padded with spaces; CR LF line ends; "[fine]" last).
#pragma once

#include <string>

#include "importa/linea_importata.h"

namespace scenario::importa {

struct testi_sorgenti {
  std::string linea;
  std::string treno;
};

testi_sorgenti scrivi_sorgenti(const linea_importata& l, const std::string& commento);

}  // namespace scenario::importa
