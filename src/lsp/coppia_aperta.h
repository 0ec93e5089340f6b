// The two sources of a pair as the editor features read them: each side's
// URI, file name, text and rows, and, after a compile, which row placed each
// cell. Built from the open documents first, the disk beside them second.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "compiler/stato.h"
#include "lsp/analisi_righe.h"
#include "lsp/testo_documento.h"

namespace scenario {

struct lato_coppia {
  std::string uri;
  std::string nome_file;
  testo_documento testo;
  analisi_sorgente analisi;
  std::optional<int64_t> versione;  // of the open document it was taken from
};

struct coppia_aperta {
  std::string nome_linea;
  std::string nome_treno;  // empty: the line source alone
  std::optional<lato_coppia> linea;
  std::optional<lato_coppia> treno;
  std::map<int32_t, luogo_sorgente> posati;

  lato_coppia* lato_uri(const std::string& uri) {
    if (linea && linea->uri == uri) return &*linea;
    if (treno && treno->uri == uri) return &*treno;
    return nullptr;
  }
  const lato_coppia* lato_file(const std::string& nome) const {
    if (linea && linea->nome_file == nome) return &*linea;
    if (treno && treno->nome_file == nome) return &*treno;
    return nullptr;
  }
};

}  // namespace scenario
