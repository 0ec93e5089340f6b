// The editor's requests on a pair: each takes the side asked about, its
// pair, the position encoding and the request's params, and returns the
// result as the editor protocol shapes it (null where there is nothing).
// They read; they never compile and never touch the disk.
#pragma once

#include <nlohmann/json.hpp>

#include "lsp/coppia_aperta.h"
#include "lsp/testo_documento.h"

namespace scenario {

using json = nlohmann::json;

// textDocument/hover: a keyword's row and fields, a value's field and what it becomes.
json informazioni(const lato_coppia& lato, const coppia_aperta& c, codifica_posizioni cod,
                  posizione_lsp p);
// textDocument/inlayHint: every value labelled with its field's short name.
json etichette_campi(const lato_coppia& lato, codifica_posizioni cod, posizione_lsp da,
                     posizione_lsp a);
// textDocument/completion: the keywords valid where the cursor stands, with snippets.
json completamento(const lato_coppia& lato, codifica_posizioni cod, posizione_lsp p,
                   bool frammenti);
// textDocument/signatureHelp: the row being typed and the field the cursor is in.
json aiuto_firma(const lato_coppia& lato, codifica_posizioni cod, posizione_lsp p);
// textDocument/documentSymbol: sections, stations, tunnels, signs, signals, slowdowns.
json simboli_documento(const lato_coppia& lato, const coppia_aperta& c, codifica_posizioni cod);
// textDocument/definition: from a row on an occupied cell to the row holding
// it; from a sign to its terrain span.
json definizione(const lato_coppia& lato, const coppia_aperta& c, codifica_posizioni cod,
                 posizione_lsp p);
// textDocument/codeAction: quick fixes for the rows in the range.
json azioni_rapide(const lato_coppia& lato, codifica_posizioni cod, posizione_lsp da,
                   posizione_lsp a, const json& diagnostiche);

// An editor Range of the bytes da..a.
json intervallo(const testo_documento& t, codifica_posizioni cod, size_t da, size_t a);

}  // namespace scenario
