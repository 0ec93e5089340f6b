/*
 * Builds and parses the journal text: a header line, the entry count, four length-prefixed fields
 * per entry (destination, new, old, keeping mode), then a closing line. leggi_giornale accepts
 * only the exact shape componi_giornale produces. It refuses any count, field, mode or name that
 * does not fit, and any bytes missing or trailing.
 */
#include "driver/giornale.h"

#include <charconv>

namespace scenario {

namespace {

constexpr std::string_view intestazione = "compila_scenario giornale 1\n";
constexpr std::string_view chiusura = "fine\n";

// "abc" becomes "3:abc\n"; the length lets the value hold colons or newlines.
void campo(std::string& t, std::string_view valore) {
  t += std::to_string(valore.size());
  t += ':';
  t += valore;
  t += '\n';
}

// Reads "N:bytes\n" from the front of `resto`.
std::optional<std::string> leggi_campo(std::string_view& resto) {
  const size_t due_punti = resto.find(':');
  // At most nine digits, so n stays below 10^9 and n + 1 below cannot overflow.
  if (due_punti == std::string_view::npos || due_punti == 0 || due_punti > 9) return std::nullopt;
  size_t n = 0;
  const auto [fine, errore] = std::from_chars(resto.data(), resto.data() + due_punti, n);
  if (errore != std::errc() || fine != resto.data() + due_punti) return std::nullopt;
  resto.remove_prefix(due_punti + 1);
  // The value must be followed by its own newline; otherwise the record counts as cut short.
  if (resto.size() < n + 1 || resto[n] != '\n') return std::nullopt;
  std::string valore(resto.substr(0, n));
  resto.remove_prefix(n + 1);
  return valore;
}

// A plain name in the folder: a journal, even one planted, never moves a
// file elsewhere.
bool nome_semplice(const std::string& n) {
  // The explicit length 4 puts the NUL among the refused characters.
  return !n.empty() && n != "." && n != ".." &&
         n.find_first_of(std::string_view("/\\:\0", 4)) == std::string::npos;
}

}  // namespace

std::string componi_giornale(const std::vector<voce_giornale>& voci) {
  std::string t(intestazione);
  campo(t, std::to_string(voci.size()));
  for (const voce_giornale& v : voci) {
    campo(t, v.destinazione);
    campo(t, v.nuovo);
    campo(t, v.vecchio);
    campo(t, std::string(1, static_cast<char>(v.modo)));
  }
  t += chiusura;
  return t;
}

std::optional<std::vector<voce_giornale>> leggi_giornale(std::string_view testo) {
  if (!testo.starts_with(intestazione)) return std::nullopt;
  testo.remove_prefix(intestazione.size());
  const std::optional<std::string> quante = leggi_campo(testo);
  if (!quante) return std::nullopt;
  size_t n = 0;
  const auto [fine, errore] = std::from_chars(quante->data(), quante->data() + quante->size(), n);
  // The count must be from 1 to 1000; zero entries is no journal at all.
  if (errore != std::errc() || fine != quante->data() + quante->size() || n == 0 || n > 1000)
    return std::nullopt;
  std::vector<voce_giornale> voci;
  for (size_t i = 0; i < n; ++i) {
    voce_giornale v;
    const auto d = leggi_campo(testo);
    const auto nu = leggi_campo(testo);
    const auto ve = leggi_campo(testo);
    const auto m = leggi_campo(testo);
    if (!d || !nu || !ve || !m || m->size() != 1) return std::nullopt;
    v.destinazione = *d;
    v.nuovo = *nu;
    v.vecchio = *ve;
    v.modo = static_cast<custodia>((*m)[0]);
    if (v.modo != custodia::nessuna && v.modo != custodia::collegata &&
        v.modo != custodia::riservata)
      return std::nullopt;
    if (!nome_semplice(v.destinazione) || !nome_semplice(v.nuovo)) return std::nullopt;
    // The old name is empty exactly when the mode is nessuna.
    if ((v.modo == custodia::nessuna) != v.vecchio.empty()) return std::nullopt;
    if (!v.vecchio.empty() && !nome_semplice(v.vecchio)) return std::nullopt;
    voci.push_back(std::move(v));
  }
  // Nothing may follow "fine\n", so a record with anything appended is refused.
  if (testo != chiusura) return std::nullopt;
  return voci;
}

}  // namespace scenario
