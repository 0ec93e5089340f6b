// The fields of every row kind, in the order the parser reads them: name,
// short name (the editor's labels), unit, width, the range the compile accepts
// and what becomes of the value. Hover, inlay hints, snippets and signature
// help all read this one table, indexed like righe_sorgente's.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sources/lettore_campi.h"
#include "sources/righe_sorgente.h"

namespace scenario {

// How a field's value reaches the compiled files; the editor shows the result.
enum class memorizzazione {
  come_scritto,   // the value as written
  diviso_5,       // a speed: divided by 5, halves to even
  piu_100,        // a gradient: + 100 in one byte
  meno_10,        // a terrain type: type − 10 in one byte when above 10
  cifra_segnale,  // a signal digit: packed with its pair as s × 10 + d
  un_byte,        // kept in one byte: outside 0..255 it wraps
  testo,          // text, one byte a character
};

struct campo_riga {
  std::string_view nome;   // what the field is, for the hover
  std::string_view breve;  // its label ("posizione")
  std::string_view unita;  // "m", "km/h", "per mille", or empty
  larghezza w = larghezza::lungo32;
  bool testuale = false;  // a text field (a name, a sign's text)
  std::optional<int64_t> minimo;
  std::optional<int64_t> massimo;
  memorizzazione come = memorizzazione::come_scritto;
  bool posizione = false;  // a route position in metres, on the 50 m grid
};

struct descrizione_riga {
  std::string_view cosa;  // one line: what the row is
  std::span<const campo_riga> campi;
};

const descrizione_riga& descrizione_di(riga r);

// "32 bit", "16 bit", "8 bit".
std::string_view nome_larghezza(larghezza w);

// The value as the compiled files hold it, in words; empty when it is stored
// as written. `coppia` is the paired digit of a signal field, when known.
std::string valore_memorizzato(const campo_riga& c, int64_t valore);

}  // namespace scenario
