// Where each line of a source begins, found once: quoting a row then costs
// that row, not a scan from the start of the text (a million diagnostics on
// a million rows stay linear). A line ends at "\n", "\r" or "\r\n", as the
// field reader counts them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace scenario {

class indice_righe {
 public:
  explicit indice_righe(std::string_view testo);

  // Line `numero` (1-based) without its end; empty when there is no such line.
  std::string_view linea(int numero) const;
  int numero_righe() const { return static_cast<int>(inizi_.size()); }

 private:
  std::string_view testo_;
  std::vector<size_t> inizi_;
};

}  // namespace scenario
