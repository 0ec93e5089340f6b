// The language server's turn-around on the built-in scenario: one edit of
// the train-run source (a station moved off its 50 m mark and back, so every
// other compile finds an error), sent as the editor sends it, then the pair
// compiled and its diagnostics published, all in process. Reports the median
// and the worst of the 1,000 edits, besides Google Benchmark's mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "lsp/cartelle_sorgenti.h"
#include "lsp/server_lsp.h"
#include "sources/disco.h"
#include "strumenti/esporta.h"

namespace scenario {
namespace {

using json = nlohmann::json;

// No folder beside: both sources are open in the editor.
class nessuna_cartella : public cartelle_sorgenti {
 public:
  std::vector<std::string> elenca(const std::string&) override { return {}; }
  std::optional<std::string> leggi(const std::string&, uint64_t) override { return std::nullopt; }
  bool esiste(const std::string&) override { return false; }
};

void BM_ModificaDiagnostichePubblicate(benchmark::State& state) {
  disco_memoria d;
  std::ostringstream scarto;
  esporta(d, false, "", scarto);
  nessuna_cartella cartelle;
  server_lsp server(cartelle);
  std::vector<std::string> uscita;
  const auto invia = [&](const json& m) { server.ricevi(m.dump(), uscita); };
  invia({{"jsonrpc", "2.0"},
         {"id", 1},
         {"method", "initialize"},
         {"params", {{"capabilities", json::object()}}}});
  std::string treno;
  for (const auto& [nome, testo] : d.file) {
    const std::string uri = "file:///b/" + nome;
    invia({{"jsonrpc", "2.0"},
           {"method", "textDocument/didOpen"},
           {"params", {{"textDocument", {{"uri", uri}, {"version", 1}, {"text", testo}}}}}});
    if (nome.find("-.txt") != std::string::npos) treno = testo;
  }
  server.compila_dovute(uscita);
  // The station at 13450 m: its line, and the column of its last digit.
  size_t riga = 0, inizio = 0;
  const size_t o = treno.find("13450");
  for (size_t i = 0; i < o; ++i) {
    if (treno[i] == '\n') {
      ++riga;
      inizio = i + 1;
    }
  }
  const size_t colonna = o + 4 - inizio;
  std::vector<double> ms;
  int64_t versione = 1;
  for (auto _ : state) {
    uscita.clear();
    const auto t0 = std::chrono::steady_clock::now();
    const json p{{"line", riga}, {"character", colonna}};
    const json q{{"line", riga}, {"character", colonna + 1}};
    invia({{"jsonrpc", "2.0"},
           {"method", "textDocument/didChange"},
           {"params",
            {{"textDocument",
              {{"uri", "file:///b/Brossalenta_Morla_iR31457-.txt"}, {"version", ++versione}}},
             {"contentChanges",
              {{{"range", {{"start", p}, {"end", q}}}, {"text", versione % 2 ? "0" : "5"}}}}}}});
    server.compila_dovute(uscita);
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(uscita.data());
    if (uscita.size() != 2) state.SkipWithError("diagnostics not published for both files");
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    state.counters["mediana_ms"] = ms[ms.size() / 2];
    state.counters["peggiore_ms"] = ms.back();
  }
}
BENCHMARK(BM_ModificaDiagnostichePubblicate)->Iterations(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scenario
