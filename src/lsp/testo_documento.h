// A document's text as the editor holds it, with its line starts indexed so
// an editor position (line, character) becomes a byte offset and back in
// time proportional to one line. Characters are counted in UTF-16 code units
// or in bytes, as agreed at initialize; bytes that are not valid UTF-8 count
// one unit each. Positions past a line's end or the text's end are clamped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

enum class codifica_posizioni { utf16, utf8 };

struct posizione_lsp {
  size_t riga = 0;
  size_t carattere = 0;
};

class testo_documento {
 public:
  explicit testo_documento(std::string testo = {});

  const std::string& testo() const { return testo_; }
  size_t righe() const { return inizi_.size(); }

  size_t offset(posizione_lsp p, codifica_posizioni c) const;
  posizione_lsp posizione(size_t offset, codifica_posizioni c) const;
  // A 1-based line and byte column, as the compiler reports them.
  posizione_lsp da_riga_colonna(int riga, int colonna, codifica_posizioni c) const;

  // Replaces the bytes from `da` to `a` (clamped, in order) with `nuovo`.
  void sostituisci(size_t da, size_t a, std::string_view nuovo);

 private:
  void indicizza();
  // The bytes of line r without its line end.
  std::string_view linea(size_t r) const;

  std::string testo_;
  std::vector<size_t> inizi_;
};

}  // namespace scenario
