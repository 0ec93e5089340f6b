// The kill-point sweep's hook: a run that ends itself, as a kill would (no
// destructor, no cleanup), just before its N-th link, rename or unlink.
// Only test builds construct it (SCENARIO_PUNTI_DI_ROTTURA), armed by the
// environment's COMPILA_SCENARIO_ROTTURA=N; the program as shipped has none.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "driver/sostituzione_insieme.h"

#ifndef _WIN32
#include <csignal>
#endif

namespace scenario {

class punto_di_rottura : public osservatore_temporanei {
 public:
  explicit punto_di_rottura(long n) : resto_(n) {}

  // Null unless the variable holds a count from 1.
  static std::unique_ptr<punto_di_rottura> da_ambiente() {
    const char* v = std::getenv("COMPILA_SCENARIO_ROTTURA");
    if (v == nullptr) return nullptr;
    char* fine = nullptr;
    const long n = std::strtol(v, &fine, 10);
    if (fine == v || *fine != '\0' || n < 1) return nullptr;
    return std::make_unique<punto_di_rottura>(n);
  }

  void prima_di(const char*, const std::filesystem::path&) override {
    if (--resto_ != 0) return;
#ifndef _WIN32
    std::raise(SIGKILL);
#endif
    std::_Exit(137);
  }

 private:
  long resto_;
};

}  // namespace scenario
