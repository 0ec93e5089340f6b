/*
 * Runs the language server over fixed in-memory folders on the fuzz bytes as framed by the message
 * reader, then checks every message the server sent. cartelle_fisse takes its files from what
 * esporta writes and places them under /f/. The loop makes at most 200 reads: each message goes to
 * ricevi, and any read that is neither a message nor the end goes to rifiuta. compila_dovute runs
 * after every third read and once after the loop.
 */
#include "controllo_lsp.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "lsp/cartelle_sorgenti.h"
#include "lsp/lettore_messaggi.h"
#include "lsp/server_lsp.h"
#include "sources/disco.h"
#include "strumenti/esporta.h"

namespace scenario {

namespace {

// Serves a map of paths to texts built from what esporta writes, each path under the prefix /f/.
class cartelle_fisse : public cartelle_sorgenti {
 public:
  cartelle_fisse() {
    disco_memoria d;
    std::ostringstream scarto;
    esporta(d, false, "", scarto);
    for (const auto& [nome, testo] : d.file) file_["/f/" + nome] = testo;
  }
  // Returns every path that starts with cartella with that prefix removed, so deeper files come
  // back with their subfolder part.
  std::vector<std::string> elenca(const std::string& cartella) override {
    std::vector<std::string> nomi;
    for (const auto& [p, t] : file_) {
      if (p.rfind(cartella, 0) == 0) nomi.push_back(p.substr(cartella.size()));
    }
    return nomi;
  }
  std::optional<std::string> leggi(const std::string& p, uint64_t massimo) override {
    auto it = file_.find(p);
    // A file larger than massimo reads as absent.
    if (it == file_.end() || it->second.size() > massimo) return std::nullopt;
    return it->second;
  }
  bool esiste(const std::string& p) override { return file_.count(p) != 0; }

 private:
  std::map<std::string, std::string> file_;
};

}  // namespace

std::string controlla_lsp(std::string_view ingresso) {
  std::istringstream in{std::string(ingresso)};
  // Small bounds, so the fuzzer reaches the refusals too.
  lettore_messaggi lettore(in, 4096);
  cartelle_fisse cartelle;
  server_lsp server(cartelle);
  std::vector<std::string> uscita;
  // Stops at 200 reads, at the end of input, or once the server has exited.
  for (int n = 0; n < 200 && !server.uscito(); ++n) {
    const lettura_messaggio m = lettore.leggi();
    if (m.tipo == tipo_lettura::fine) break;
    if (m.tipo == tipo_lettura::messaggio) {
      server.ricevi(m.corpo, uscita);
    } else {
      server.rifiuta("rifiutato", uscita);
    }
    // Every few messages the debounce would have fired.
    if (n % 3 == 2) server.compila_dovute(uscita);
  }
  server.compila_dovute(uscita);
  std::set<std::string> risposte;
  for (const std::string& u : uscita) {
    const nlohmann::json j = nlohmann::json::parse(u, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return "not JSON: " + u.substr(0, 200);
    if (j.value("jsonrpc", "") != "2.0") return "no jsonrpc 2.0: " + u.substr(0, 200);
    // An id may repeat only in an error response; ids are compared by their JSON dump, so 1 and
    // "1" differ.
    if (j.contains("id") && !j["id"].is_null() && !risposte.insert(j["id"].dump()).second &&
        !j.contains("error"))
      return "request answered twice: " + j["id"].dump();
  }
  return {};
}

}  // namespace scenario
