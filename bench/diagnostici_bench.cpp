// Benchmark of a compile full of mistakes: the built-in scenario with N
// misspelt rows appended to the train-run source, compiled and reported in
// each of the three forms. Quoting a row costs that row and the engine keeps
// only what it prints, so time grows linearly in N and the report stays as
// long as the limit allows ("byte").
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "sources/dati_linea.h"
#include "sources/dati_treno.h"
#include "sources/nomi_file.h"
#include "sources/scrittore_testo.h"
#include "strumenti/compila_sorgenti.h"

namespace scenario {
namespace {

void BM_righe_sbagliate(benchmark::State& st, formato_diagnostica formato) {
  const nomi_file n{std::string(linea_predefinita), std::string(treno_predefinito)};
  disco_memoria sorgenti;
  sorgenti.file[n.sorgente_linea()] = componi_testo(righe_linea());
  std::string treno = componi_testo(righe_treno());
  // Inside [segnali], before "[fine]": each row an unknown keyword.
  const size_t fine = treno.rfind("[fine]");
  std::string errate;
  for (int64_t i = 0; i < st.range(0); ++i) errate += "segnlae, 10700, 1, 3\r\n";
  treno.insert(fine, errate);
  sorgenti.file[n.sorgente_treno()] = treno;
  for (auto _ : st) {
    disco_memoria compilati;
    std::ostringstream out;
    std::ostringstream err;
    resa_diagnostica resa;
    resa.formato = formato;
    resa.documento = &out;
    compila_sorgenti(sorgenti, compilati, n.nome_linea, n.nome_treno, "", err, resa);
    st.counters["byte"] = static_cast<double>(out.str().size() + err.str().size());
  }
  st.SetComplexityN(st.range(0));
}

BENCHMARK_CAPTURE(BM_righe_sbagliate, testo, formato_diagnostica::testo)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_righe_sbagliate, json, formato_diagnostica::json)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_righe_sbagliate, sarif, formato_diagnostica::sarif)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace scenario
