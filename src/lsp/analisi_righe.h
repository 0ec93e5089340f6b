// A source as the editor sees it: its fields grouped into rows the way the
// parser groups them (a keyword field, then the values of every row kind it
// matches), with each field's byte span. Hover, inlay hints, signature help,
// symbols and definition read it; it never compiles and never fails: a value
// too wide is kept unread (no number) and reading goes on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sources/campi_righe.h"
#include "sources/righe_sorgente.h"

namespace scenario {

struct campo_letto {
  size_t da = 0;  // byte span of the field as written
  size_t a = 0;
  std::string testo;              // as read (a text field without its quotes)
  std::optional<int64_t> numero;  // a numeric field that is a whole number
};

struct valore_letto {
  campo_letto campo;
  riga tipo;          // the row kind that read it
  size_t indice = 0;  // its place among that kind's fields
  const campo_riga* descrizione = nullptr;
};

struct riga_letta {
  campo_letto chiave;
  std::vector<riga> tipi;  // every kind the keyword field matched, in reading order
  std::vector<valore_letto> valori;
  int sezione = -1;  // index into analisi_sorgente::intestazioni, -1 before any

  // The value of field `indice` of kind `tipo`, when read as a whole number.
  std::optional<int64_t> numero(riga tipo, size_t indice) const;
  size_t fine() const { return valori.empty() ? chiave.a : valori.back().campo.a; }
};

struct analisi_sorgente {
  bool linea = true;
  std::optional<campo_letto> generale;    // the "[generale]" field
  std::vector<campo_letto> intestazioni;  // headers after it, "[fine]" included
  std::vector<riga_letta> righe;
  // Keyword fields matching no row kind of their section, with that section.
  std::vector<std::pair<campo_letto, sezione_sorgente>> sconosciute;
  bool fine_presente = false;   // a "[fine]" header stands after "[generale]"
  bool corpo_iniziato = false;  // (line source) a header ended [generale]
};

analisi_sorgente analizza_sorgente(std::string_view testo, bool linea);

// The section the keyword fields at byte `offset` belong to.
sezione_sorgente sezione_a(const analisi_sorgente& a, size_t offset);

}  // namespace scenario
