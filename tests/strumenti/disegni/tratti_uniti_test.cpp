// Stretches joined for a drawing: overlapping and near ones joined, in order,
// the gap doubled until few enough are left or it passes its bound, and an
// end whatever the numbers (infinite ones included).
#include "strumenti/disegni/tratti_uniti.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace scenario {
namespace {

using tratti = std::vector<std::pair<double, double>>;

TEST(TrattiUniti, UnitiInOrdine) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* nome;
    tratti in;
    double vicini;
    size_t massimi;
    double scarto_massimo;
    tratti atteso;
  } casi[] = {
      {"nessuno", {}, 0, 10, inf, {}},
      {"in disordine, sovrapposti",
       {{50, 80}, {0, 60}, {100, 120}},
       0,
       10,
       inf,
       {{0, 80}, {100, 120}}},
      {"uno dentro l'altro", {{0, 100}, {10, 20}}, 0, 10, inf, {{0, 100}}},
      {"vicini entro lo scarto", {{0, 10}, {15, 20}, {40, 50}}, 5, 10, inf, {{0, 20}, {40, 50}}},
      {"troppi: lo scarto raddoppia",
       {{0, 1}, {3, 4}, {10, 11}, {30, 31}},
       1,
       2,
       inf,
       {{0, 11}, {30, 31}}},
      {"uno solo voluto, senza limite", {{0, 1}, {3, 4}, {10, 11}, {30, 31}}, 1, 1, inf, {{0, 31}}},
      // The gap passes 4 at 8, and no further: two are left.
      {"lo scarto si ferma dopo il suo limite",
       {{0, 1}, {3, 4}, {10, 11}, {30, 31}},
       1,
       1,
       4,
       {{0, 11}, {30, 31}}},
      {"uno solo voluto: tutti uniti", {{0, 1}, {1e9, 1e9 + 1}}, 0, 1, inf, {{0, 1e9 + 1}}},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(unisci_tratti(c.in, c.vicini, c.massimi, c.scarto_massimo), c.atteso) << c.nome;
  }
}

TEST(TrattiUnitiStrani, FinisconoSempre) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // Nothing may be fewer than one stretch: the gap grows to infinity and stops.
  EXPECT_EQ(unisci_tratti({{0, 1}, {5, 6}}, 0, 0).size(), 1u);
  EXPECT_EQ(unisci_tratti({{0, 1}, {inf, inf}}, 0, 1).size(), 1u);
  EXPECT_EQ(unisci_tratti({{0, 1}, {-inf, 2}}, 0, 5), (tratti{{-inf, 2}}));
}

}  // namespace
}  // namespace scenario
