/*
 * Builds fatti_scenario from the run state. Stations come from the table rows below
 * prima_riga_cartelli, and the limit profile and slowdowns come from the grid cells. Tunnels come
 * from sign cells whose table text parses as a tunnel, and stretches come from the table. Cell
 * indices become metres at 50 m per cell, clamped to int32 by in_metri.
 */
#include "documents/fatti_scenario.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "sources/parole_chiave.h"

namespace scenario {

namespace {

std::string_view senza_spazi(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

int32_t in_metri(int64_t m) {
  if (m > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (m < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(m);
}

// Where a placed object of cell c stands.
int32_t posto(size_t c) { return in_metri((static_cast<int64_t>(c) - 1) * 50); }

std::vector<stazione_documento> stazioni_di(const tabella& t) {
  std::vector<stazione_documento> v;
  for (size_t r = 1; r < static_cast<size_t>(prima_riga_cartelli); ++r) {
    const voce_scenario& x = t[r];
    voce_scenario senza_nome = x;
    senza_nome.nome.clear();
    // Stations fill the rows from 1 up; a sign text (a name alone) or an
    // empty row ends them.
    if (senza_nome == voce_scenario{}) break;
    stazione_documento s;
    s.posizione = x.posizione;
    s.inizio = x.inizio;
    s.fine = x.fine;
    s.nome = x.nome;
    // A row is timetabled when either its stop value or its time is non-zero, so a time of exactly
    // 0 with no stop reads as untimetabled.
    s.con_orario = x.dato10 != 0 || x.orario != 0;
    s.orario = x.orario;
    s.sosta = x.dato10;
    v.push_back(std::move(s));
  }
  return v;
}

// The profile holds in the cells the parser filled, up to two before the
// last, and matters along the route only (the grid reaches beyond its end).
std::vector<cambio_velocita> limiti_di(const stato& s) {
  std::vector<cambio_velocita> v;
  const int64_t lungo = s.tabella_scenario[riga_treno].fine;
  // The last cell read is the least of three: two before ultima_cella, the last grid index, and
  // the cell holding the route's final metre. For 1000 m, (1000 + 49) / 50 - 1 = 19, so cells
  // 0..19 are read when the grid allows.
  const int64_t ultima =
      std::min<int64_t>({s.ultima_cella - 2, std::ssize(s.percorso) - 1, (lungo + 49) / 50 - 1});
  for (int64_t c = 0; c <= ultima; ++c) {
    // The grid holds the limit in units of 5 km/h. An entry is added only when it differs from the
    // previous one, and an empty grid makes ultima -1 and v empty.
    const int32_t vel = s.percorso[static_cast<size_t>(c)].vel_limite * 5;
    if (v.empty() || v.back().velocita != vel) v.push_back({in_metri(c * 50), vel});
  }
  return v;
}

std::vector<rallentamento_documento> rallentamenti_di(const std::vector<cella>& griglia) {
  std::vector<rallentamento_documento> v;
  for (size_t c = 0; c < griglia.size(); ++c) {
    if (griglia[c].tipo_cella != inizio_rallentamento) continue;
    // The end cell follows before any other start; a slowdown too short for
    // its own end cell has none, and no length.
    size_t e = c;
    for (size_t k = c + 1; k < griglia.size(); ++k) {
      if (griglia[k].tipo_cella == inizio_rallentamento) break;
      if (griglia[k].tipo_cella == fine_rallentamento) {
        e = k;
        break;
      }
    }
    // The length is the cell distance times 50, so a start in cell 10 and an end in cell 14 give
    // 200 m. valore1 is the speed, and a non-zero valore3 sets the whole-train mark.
    v.push_back({posto(c), in_metri(static_cast<int64_t>(e - c) * 50), griglia[c].valore1,
                 griglia[c].valore3 != 0});
  }
  return v;
}

std::vector<galleria_documento> gallerie_di(const stato& s) {
  std::vector<galleria_documento> v;
  for (size_t c = 0; c < s.percorso.size(); ++c) {
    const cella& x = s.percorso[c];
    if (x.tipo_cella != cartello_indicatore) continue;
    // Only sign cells whose valore1 is a table row from 1 to prima_riga_cartelli, inclusive, are
    // read.
    if (x.valore1 < 1 || x.valore1 > prima_riga_cartelli) continue;
    const std::string& testo = s.tabella_scenario[static_cast<size_t>(x.valore1)].nome;
    if (auto g = galleria_da_cartello(posto(c), testo)) v.push_back(std::move(*g));
  }
  return v;
}

}  // namespace

std::optional<galleria_documento> galleria_da_cartello(int32_t posizione, std::string_view testo) {
  std::vector<std::string_view> gruppi;
  // Collects each "(...)" group in order, trimmed of spaces; a '(' with no ')' after it ends the
  // scan.
  size_t da = testo.find('(');
  while (da != std::string_view::npos) {
    const size_t a = testo.find(')', da + 1);
    if (a == std::string_view::npos) break;
    gruppi.push_back(senza_spazi(testo.substr(da + 1, a - da - 1)));
    da = testo.find('(', a + 1);
  }
  // A tunnel needs at least two groups, a first group starting with "gall" in any case, and a
  // non-empty name.
  if (gruppi.size() < 2 || minuscolo(gruppi[0]).rfind("gall", 0) != 0 || gruppi[1].empty())
    return std::nullopt;
  galleria_documento g{posizione, std::nullopt, std::string(gruppi[1])};
  if (gruppi.size() >= 3) {
    const std::string_view l = gruppi[2];
    int64_t metri = 0;
    size_t i = 0;
    // The leading digits of the third group are the length, and accumulation stops once metri
    // reaches 100000000. An imbocco of 500 with "(2000 m.)" gives uscita 2500, and no digits leave
    // uscita empty.
    for (; i < l.size() && l[i] >= '0' && l[i] <= '9' && metri < 100000000; ++i)
      metri = metri * 10 + (l[i] - '0');
    if (i > 0) g.uscita = in_metri(int64_t{posizione} + metri);
  }
  return g;
}

fatti_scenario fatti_di(const stato& s) {
  fatti_scenario f;
  f.nome_linea = s.nome_linea;
  f.nome_treno = s.nome_treno;
  f.massa_frenata = s.tabella_scenario[riga_treno].inizio;
  f.lunghezza = s.tabella_scenario[riga_treno].fine;
  f.stazioni = stazioni_di(s.tabella_scenario);
  f.limiti = limiti_di(s);
  f.rallentamenti = rallentamenti_di(s.percorso);
  f.gallerie = gallerie_di(s);
  f.tratti = tratti_della_tabella(s.tabella_scenario);
  return f;
}

}  // namespace scenario
