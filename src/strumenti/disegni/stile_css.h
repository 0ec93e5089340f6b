// A drawing's text styles read from its style sheet (pianta.css, profilo.css),
// at compile time: the sheet is the one place a text's size and weight are
// stated, and the label placer measures with what it says. A class the sheet
// lacks, or one with no "font-size: Npx", stops the build.
#pragma once

#include <stdexcept>
#include <string_view>

#include "strumenti/disegni/etichette.h"

namespace scenario {

// The rule ".classe { ... }" that starts a line of `css`.
constexpr std::string_view regola_css(std::string_view css, std::string_view classe) {
  for (size_t i = 0; i < css.size(); ++i) {
    if (css[i] != '.' || (i > 0 && css[i - 1] != '\n')) continue;
    const std::string_view resto = css.substr(i + 1);
    if (!resto.starts_with(classe) || !resto.substr(classe.size()).starts_with(" {")) continue;
    const size_t fine = resto.find('}');
    if (fine == std::string_view::npos) break;
    return resto.substr(0, fine);
  }
  throw std::invalid_argument("class missing from the style sheet");
}

constexpr stile_testo stile_da_css(std::string_view css, std::string_view classe) {
  const std::string_view r = regola_css(css, classe);
  constexpr std::string_view corpo = "font-size: ";
  size_t i = r.find(corpo);
  if (i == std::string_view::npos) throw std::invalid_argument("no font-size in the rule");
  i += corpo.size();
  double px = 0;
  double decimale = 0;  // the place of the next decimal digit, 0 before the point
  for (; i < r.size() && ((r[i] >= '0' && r[i] <= '9') || r[i] == '.'); ++i) {
    if (r[i] == '.') {
      decimale = 0.1;
    } else if (decimale > 0) {
      px += (r[i] - '0') * decimale;
      decimale /= 10;
    } else {
      px = px * 10 + (r[i] - '0');
    }
  }
  if (px <= 0 || !r.substr(i).starts_with("px;"))
    throw std::invalid_argument("font-size not in px");
  return {px, r.find("font-weight: bold") != std::string_view::npos};
}

}  // namespace scenario
