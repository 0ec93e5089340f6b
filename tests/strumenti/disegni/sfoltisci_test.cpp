// The line thinner: a straight line to its ends, corners and turning points
// kept, every dropped point within the tolerance, and a bounded search.
#include "strumenti/disegni/sfoltisci.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace scenario {
namespace {

TEST(Sfoltisci, TieneSoloCioCheSiVede) {
  std::vector<punto_svg> retta;
  for (int i = 0; i <= 1000; ++i) retta.push_back({i * 1.0, i * 0.5});
  EXPECT_EQ(sfoltisci(retta, 0.3).size(), 2u);

  std::vector<punto_svg> angolo;
  for (int i = 0; i <= 100; ++i) angolo.push_back({i * 1.0, 0});
  for (int i = 1; i <= 100; ++i) angolo.push_back({100, i * 1.0});
  const std::vector<punto_svg> a = sfoltisci(angolo, 0.3);
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[1].x, 100);
  EXPECT_EQ(a[1].y, 0);

  // Every point of a circle stays within the tolerance of the thinned line.
  std::vector<punto_svg> cerchio;
  for (int i = 0; i <= 3600; ++i)
    cerchio.push_back(
        {100 * std::cos(i * std::numbers::pi / 1800), 100 * std::sin(i * std::numbers::pi / 1800)});
  const std::vector<punto_svg> c = sfoltisci(cerchio, 0.5);
  EXPECT_LT(c.size(), 200u);
  for (const punto_svg& q : cerchio) {
    double vicina = 1e9;
    for (size_t k = 1; k < c.size(); ++k) {
      const double dx = c[k].x - c[k - 1].x, dy = c[k].y - c[k - 1].y;
      const double t = std::clamp(
          ((q.x - c[k - 1].x) * dx + (q.y - c[k - 1].y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      vicina = std::min(vicina, std::hypot(q.x - c[k - 1].x - t * dx, q.y - c[k - 1].y - t * dy));
    }
    EXPECT_LE(vicina, 0.5 + 1e-9);
  }

  // Back and forth along one line, past both ends: the turning points stay.
  const std::vector<punto_svg> avanti_indietro{{0, 0}, {10, 0}, {-5, 0}, {5, 0}};
  EXPECT_EQ(sfoltisci(avanti_indietro, 0.3).size(), 4u);

  // Far more points than the search takes: thinned first, ends kept.
  std::vector<punto_svg> tanti(100001);
  for (size_t i = 0; i < tanti.size(); ++i) tanti[i] = {static_cast<double>(i), (i % 2) * 1000.0};
  const std::vector<punto_svg> t = sfoltisci(tanti, 0.3, 1000);
  EXPECT_LE(t.size(), 1001u);
  EXPECT_EQ(t.back().x, 100000);
}

}  // namespace
}  // namespace scenario
