#include "importa/pendenze.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace scenario::importa {

namespace {

// The height at x, straight between the samples, level beyond the ends.
double quota_a(const std::vector<std::pair<double, double>>& q, double x) {
  if (x <= q.front().first) return q.front().second;
  if (x >= q.back().first) return q.back().second;
  const auto it = std::lower_bound(q.begin(), q.end(), std::make_pair(x, -1e300));
  const auto& b = *it;
  const auto& a = *(it - 1);
  if (b.first <= a.first) return b.second;
  return a.second + (b.second - a.second) * (x - a.first) / (b.first - a.first);
}

}  // namespace

std::vector<pendenza_importata> pendenze_da_quote(std::vector<std::pair<double, double>> quote,
                                                  int32_t lunghezza) {
  std::vector<pendenza_importata> r;
  if (quote.size() < 2) return r;
  std::sort(quote.begin(), quote.end());
  const double prima = quote.front().first, ultima = quote.back().first;
  // The slope of the least-squares line through the heights every 10 m of
  // the window around the block, cut to where there are heights (so a
  // steady climb reads the same at the line's ends).
  const auto pendenza = [&quote, prima, ultima](double centro) -> std::optional<double> {
    const double da = std::max(prima, centro - media_quote / 2.0);
    const double a = std::min(ultima, centro + media_quote / 2.0);
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int n = 0;
    for (double x = da; x <= a; x += 10, ++n) {
      const double y = quota_a(quote, x);
      sx += x;
      sy += y;
      sxx += x * x;
      sxy += x * y;
    }
    const double d = n * sxx - sx * sx;
    if (n < 3 || d <= 0) return std::nullopt;
    return (n * sxy - sx * sy) / d;
  };
  int32_t corrente = 0;
  for (int32_t x = 0; x + blocco_pendenza <= lunghezza; x += blocco_pendenza) {
    const std::optional<double> g = pendenza(x + blocco_pendenza / 2.0);
    if (!g) continue;  // past the heights: the gradient before holds
    const auto p = std::clamp(static_cast<int32_t>(std::nearbyint(*g * 1000)), -100, 155);
    if (p == corrente) continue;
    r.push_back({x, p});
    corrente = p;
  }
  return r;
}

}  // namespace scenario::importa
