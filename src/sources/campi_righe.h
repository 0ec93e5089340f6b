// The value fields of every row kind, in file order: each field's name, a
// short name for an editor's inlay hints, its unit, the width it is read
// with, the width it is stored in, the range its value must lie in to be
// stored as written, and how it is stored. One table for the parser's
// diagnostics, the language server and the authors' reference; the parser's
// own reading does not depend on it (a test holds the two together).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sources/lettore_campi.h"
#include "sources/righe_sorgente.h"

namespace scenario {

// How a value reaches the compiled bytes.
enum class memorizzazione {
  come_scritto,       // the value as written, in its stored width
  diviso_5,           // a speed: R(value / 5) in one byte
  piu_100,            // a gradient: value + 100 in one byte
  tipo_montagna,      // above 10: markers, and value - 10 stored
  cifra_segnale,      // a signal digit: packed s x 10 + d with its neighbour
  valore_indicatore,  // a board speed: vd / 5 + vs x 20 in 16 bits
  parte_orario,       // one part of (h x 60 + mi) x 60 + s
  posizione,          // a route position: moved to its 50 m cell
  multiplo_50,        // a route position that must be on a 50 m mark (else an error)
  metri,              // metres used whole (a length, a plan metre)
  testo,              // one byte a character
};

struct campo_riga {
  std::string_view nome;   // as the messages name it
  std::string_view breve;  // an inlay hint
  std::string_view unita;  // "m", "km/h", "per mille", "" for a plain number
  larghezza letto = larghezza::lungo32;
  int bit_memoria = 32;  // 8, 16 or 32; 0 for a text
  int64_t minimo = INT32_MIN;
  int64_t massimo = INT32_MAX;
  memorizzazione come = memorizzazione::come_scritto;
  std::string_view uso;  // what the program does with it, one line
};

// The value fields of a row kind, in file order (the keyword not counted).
std::span<const campo_riga> campi_di(riga r);

// The field of row kind r at 0-based index k; none past the row's last field.
std::optional<campo_riga> campo_di(riga r, size_t k);

// A row kind for an editor: what it is, in one line, and its value fields.
struct descrizione_riga {
  std::string_view cosa;
  std::span<const campo_riga> campi;
};
descrizione_riga descrizione_di(riga r);

// A route position in metres, placed on the 50 m grid (an editor shows its km
// and cell).
bool e_posizione(const campo_riga& c);

// The value as the compiled files hold it, in words; empty when it is stored
// as written.
std::string valore_memorizzato(const campo_riga& c, int64_t valore);

// The range a width holds: 0..255, -32768..32767, or the 32-bit one.
int64_t minimo_di(larghezza w);
int64_t massimo_di(larghezza w);
int bit_di(larghezza w);

}  // namespace scenario
