// The language server's protocol state, without threads or streams: each
// message body in, the bodies to send out. Lifecycle (initialize before
// anything, shutdown then exit), the open documents (full and incremental
// sync), the pairs they compile in, and the editor requests. A change only
// marks its pair due; compila_dovute compiles what is due (the loop calls it
// once the edits pause). Nothing is ever written to disk.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/cartelle_sorgenti.h"
#include "lsp/coppia_aperta.h"
#include "lsp/testo_documento.h"

namespace scenario {

// JSON-RPC and editor-protocol error codes.
namespace errori_rpc {
inline constexpr int analisi = -32700;
inline constexpr int richiesta_non_valida = -32600;
inline constexpr int metodo_sconosciuto = -32601;
inline constexpr int parametri_non_validi = -32602;
inline constexpr int interno = -32603;
inline constexpr int non_inizializzato = -32002;
inline constexpr int annullata = -32800;
}  // namespace errori_rpc

struct documento_aperto {
  testo_documento testo;
  int64_t versione = 0;
};

class server_lsp {
 public:
  using json = nlohmann::json;

  explicit server_lsp(cartelle_sorgenti& cartelle) : cartelle_(cartelle) {}

  // One message body; what to send goes to `uscita`.
  void ricevi(std::string_view corpo, std::vector<std::string>& uscita);
  // A message the reader could not take: too large, or without its length.
  void rifiuta(std::string_view motivo, std::vector<std::string>& uscita);
  // A request cancelled before its turn: answered as such when it comes.
  void annulla(const json& id) { annullate_.insert(id.dump()); }

  bool compilazioni_dovute() const { return !dovute_.empty(); }
  // Documents opened or changed so far: the loop's debounce counts on it.
  uint64_t modifiche() const { return modifiche_; }
  void compila_dovute(std::vector<std::string>& uscita);

  // Milliseconds the loop waits after an edit before compiling.
  int ritardo_ms() const { return ritardo_ms_; }
  bool uscito() const { return uscito_; }
  // 0 after shutdown then exit; 1 for an exit without shutdown.
  int stato_uscita() const { return spento_ ? 0 : 1; }

 private:
  void richiesta(const json& m, std::vector<std::string>& uscita);
  void notifica(const json& m);
  json esegui(const std::string& metodo, const json& params);
  json inizializza(const json& params);

  void apri(const json& params);
  void cambia(const json& params);
  void chiudi(const json& params, std::vector<std::string>& uscita);

  // The pair of an open document, built afresh from the store and the disk.
  std::optional<coppia_aperta> coppia_di(const std::string& uri);
  // The side of a request: its pair from the last compile, the side itself
  // renewed when the document changed since.
  const lato_coppia* lato_di(const json& params, coppia_aperta*& coppia);
  std::optional<std::string> testo_di(const std::string& uri);
  bool linea_esiste(const std::string& uri_file, const std::string& nome_linea);
  void pubblica(const coppia_aperta& c, const std::vector<struct diagnostica_editore>& d,
                std::vector<std::string>& uscita);

  cartelle_sorgenti& cartelle_;
  bool inizializzato_ = false;
  bool spento_ = false;
  bool uscito_ = false;
  codifica_posizioni codifica_ = codifica_posizioni::utf16;
  bool frammenti_ = true;  // the editor takes snippets
  int ritardo_ms_ = 150;
  std::map<std::string, documento_aperto> documenti_;
  std::set<std::string> dovute_;  // URIs whose pair must be compiled
  // The last compile of each pair, by the URI of its line source.
  std::map<std::string, coppia_aperta> compilate_;
  // URIs that received diagnostics from a pair, by that pair's line URI.
  std::map<std::string, std::set<std::string>> pubblicate_;
  std::set<std::string> annullate_;
  uint64_t modifiche_ = 0;
};

}  // namespace scenario
