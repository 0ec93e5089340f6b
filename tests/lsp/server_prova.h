// The language server in process for the tests: folders held in memory, the
// built-in sources exported into one of them, and a client that sends one
// message and returns every message the server answers with, parsed.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "lsp/cartelle_sorgenti.h"
#include "lsp/server_lsp.h"
#include "sources/disco.h"
#include "strumenti/esporta.h"

namespace scenario::prova {

using json = nlohmann::json;

class cartelle_memoria : public cartelle_sorgenti {
 public:
  std::vector<std::string> elenca(const std::string& cartella) override {
    std::vector<std::string> nomi;
    for (const auto& [p, t] : file) {
      if (p.rfind(cartella, 0) == 0 && p.find('/', cartella.size()) == std::string::npos)
        nomi.push_back(p.substr(cartella.size()));
    }
    return nomi;
  }
  std::optional<std::string> leggi(const std::string& percorso, uint64_t massimo) override {
    auto it = file.find(percorso);
    if (it == file.end() || it->second.size() > massimo) return std::nullopt;
    return it->second;
  }
  bool esiste(const std::string& percorso) override { return file.count(percorso) != 0; }

  std::map<std::string, std::string> file;
};

// The two built-in sources by name, as export writes them.
inline std::map<std::string, std::string> sorgenti_predefinite_testi() {
  disco_memoria d;
  std::ostringstream scarto;
  esporta(d, false, "", scarto);
  return d.file;
}

inline constexpr const char* uri_linea = "file:///prova/Brossalenta_Morla_linea.txt";
inline constexpr const char* uri_treno = "file:///prova/Brossalenta_Morla_iR31457-.txt";

class cliente {
 public:
  cliente() : server(cartelle) {}

  std::vector<json> invia(const json& m) {
    std::vector<std::string> uscita;
    server.ricevi(m.dump(), uscita);
    return analizza(uscita);
  }
  std::vector<json> invia_testo(std::string_view corpo) {
    std::vector<std::string> uscita;
    server.ricevi(corpo, uscita);
    return analizza(uscita);
  }
  std::vector<json> compila() {
    std::vector<std::string> uscita;
    server.compila_dovute(uscita);
    return analizza(uscita);
  }
  // A request's answer (the one message sent back for it).
  json chiedi(const std::string& metodo, const json& params) {
    const std::vector<json> r =
        invia({{"jsonrpc", "2.0"}, {"id", ++ultimo_id}, {"method", metodo}, {"params", params}});
    EXPECT_EQ(r.size(), 1u) << metodo;
    return r.empty() ? json() : r[0];
  }
  void notifica(const std::string& metodo, const json& params) {
    const std::vector<json> r = invia({{"jsonrpc", "2.0"}, {"method", metodo}, {"params", params}});
    EXPECT_TRUE(r.empty()) << metodo << ": " << (r.empty() ? "" : r[0].dump());
  }
  void inizializza(json capacita = json::object()) {
    const json r = chiedi("initialize", {{"processId", nullptr}, {"capabilities", capacita}});
    ASSERT_TRUE(r.contains("result")) << r.dump();
    notifica("initialized", json::object());
  }
  void apri(const std::string& uri, const std::string& testo) {
    notifica("textDocument/didOpen",
             {{"textDocument",
               {{"uri", uri}, {"languageId", "scenario"}, {"version", 1}, {"text", testo}}}});
  }
  // The diagnostics of one URI among published ones.
  static json diagnostiche(const std::vector<json>& pubblicate, const std::string& uri) {
    for (const json& p : pubblicate) {
      if (p.value("method", "") == "textDocument/publishDiagnostics" && p["params"]["uri"] == uri)
        return p["params"]["diagnostics"];
    }
    return nullptr;
  }

  cartelle_memoria cartelle;
  server_lsp server;
  int ultimo_id = 0;

 private:
  static std::vector<json> analizza(const std::vector<std::string>& uscita) {
    std::vector<json> r;
    for (const std::string& u : uscita) r.push_back(json::parse(u));
    return r;
  }
};

inline json posizione(size_t riga, size_t carattere) {
  return {{"line", riga}, {"character", carattere}};
}
inline json documento(const std::string& uri) { return {{"uri", uri}}; }

// The 0-based line of the first line holding `pezzo`, and the column where it starts.
inline std::pair<size_t, size_t> trova(const std::string& testo, const std::string& pezzo) {
  const size_t o = testo.find(pezzo);
  EXPECT_NE(o, std::string::npos) << pezzo;
  size_t riga = 0, inizio = 0;
  for (size_t i = 0; i < o && o != std::string::npos; ++i) {
    if (testo[i] == '\n') {
      ++riga;
      inizio = i + 1;
    }
  }
  return {riga, o - inizio};
}

}  // namespace scenario::prova
