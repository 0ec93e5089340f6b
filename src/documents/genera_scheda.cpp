/*
 * Builds the train card from rows for each station, each limit change and each running-speed point
 * at a position no earlier row holds, sorted by position. Each row carries the limit and running
 * speed in force (printed only where they change), its kilometric value, a name and a time cell.
 * intestazione supplies the header box, and a dashed rule separates rows of different stretches.
 */
#include "documents/genera_scheda.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <set>

#include "documents/impaginazione.h"
#include "documents/testi_comuni.h"

namespace scenario {

namespace {

constexpr size_t cella_nome = 28;
constexpr size_t cella_orario = 19;
// The cells of the table: speed limit, running speed, kilometric value, the
// two blank ones, place, time.
constexpr size_t colonna_km = 2;

struct riga_scheda {
  int32_t posizione = 0;
  const stazione_documento* stazione = nullptr;  // null: a speed-change point
  // This is the index into f.stazioni, used to tell the first and last station apart, and it is 0
  // for change points.
  size_t indice_stazione = 0;
};

// The value in force at p among changes ordered by position.
std::optional<int32_t> in_vigore(const std::vector<std::pair<int32_t, int32_t>>& v, int32_t p) {
  // upper_bound finds the first change strictly after p, so a change exactly at p is in force
  // there. With changes at 0 and 1500, p = 1500 gives the second value and p = 1499 the first.
  // Before the first change there is no value.
  const auto dopo =
      std::upper_bound(v.begin(), v.end(), p,
                       [](int32_t x, const std::pair<int32_t, int32_t>& c) { return x < c.first; });
  if (dopo == v.begin()) return std::nullopt;
  return std::prev(dopo)->second;
}

std::string nome_cambio(int32_t p, const fatti_scenario& f, int64_t km) {
  constexpr int32_t vicino = 50;  // one cell: the board stands at the mouth
  // A point within 50 m of a tunnel's mouth or exit is named after the first such tunnel in list
  // order. Any other point is named by its kilometric value, so 12350 m becomes "Km 12+350".
  for (const galleria_documento& g : f.gallerie) {
    if (std::abs(int64_t{p} - g.imbocco) <= vicino) return "Imbocco gall. " + pulito(g.nome);
    if (g.uscita && std::abs(int64_t{p} - *g.uscita) <= vicino)
      return "Uscita gall. " + pulito(g.nome);
  }
  return "Km " + km_piu_metri(km);
}

std::string orario_cella(const riga_scheda& r, size_t ultima, const sorgente_documenti& d) {
  const auto trovato = [](const auto& m, int32_t p) -> std::optional<int32_t> {
    // Author times are matched only at exactly the row's position.
    if (auto it = m.find(p); it != m.end()) return it->second.v;
    return std::nullopt;
  };
  const std::optional<int32_t> passaggio = trovato(d.passaggi, r.posizione);
  const auto di_passaggio = [&] {
    return passaggio ? in_cella(orario_testo(*passaggio), 7, cella_orario)
                     : std::string(cella_orario, ' ');
  };
  // Change points, and below them stations without a timetable, show only a passing time, or
  // blanks when there is none.
  if (r.stazione == nullptr) return di_passaggio();
  const stazione_documento& s = *r.stazione;
  const std::optional<int32_t> arrivo = trovato(d.arrivi, r.posizione);
  // The last station, when it is not also the first, shows its arrival one column in. That is the
  // author's arrival, else its own time, else a passing time.
  if (r.indice_stazione == ultima && r.indice_stazione > 0) {
    if (arrivo) return in_cella(orario_testo(*arrivo), 1, cella_orario);
    if (s.con_orario) return in_cella(orario_testo(s.orario), 1, cella_orario);
    return di_passaggio();
  }
  if (!s.con_orario) return di_passaggio();
  const std::string partenza = orario_testo(s.orario);
  // The first station shows only its departure, right-aligned.
  if (r.indice_stazione == 0) return a_destra(partenza, 1, cella_orario);
  // The arrival, unless given, is the departure less the stop value, to the
  // half minute below.
  const std::string a =
      orario_testo(arrivo ? *arrivo : al_mezzo_minuto(int64_t{s.orario} - s.sosta));
  return in_cella(" " + a, 0, cella_orario - 1 - partenza.size()) + partenza + " ";
}

std::vector<std::string> intestazione(const fatti_scenario& f, const sorgente_documenti& d,
                                      const std::string& da, const std::string& a) {
  const auto o = [](const std::optional<std::string>& t, size_t massimo) {
    return t ? abbrevia(pulito(*t), massimo) : std::string();
  };
  // The train number is cut to 10 columns, and a braked mass of 0 leaves its box blank.
  const std::string numero = abbrevia(numero_treno(f, d), 10);
  const std::string percento = f.massa_frenata != 0 ? std::to_string(f.massa_frenata) + "%" : "";
  return {
      "  " + std::string(19, '_') + std::string(49, ' ') + std::string(14, '_'),
      " |" + std::string(19, ' ') + "|" + in_cella("SCHEDA", 20, 47) + "|" + std::string(14, ' ') +
          "|",
      " |" + in_cella("TRENO n. " + numero, 3, 19) + "|" + in_cella("da: " + da, 19, 47) + "|" +
          al_centro(o(d.rango, 12), 14) + "|",
      " |" + std::string(19, '_') + "|" + in_cella("a: " + a, 20, 47) + "|" +
          al_centro(percento, 14) + "|",
      std::string(69, ' ') + "|" + std::string(14, '_') + "|",
      "  " + std::string(19, '_') + std::string(16, ' ') + std::string(19, '_'),
      " |" + in_cella("CLASSIFICAZIONE", 2, 19) + "|" + std::string(14, ' ') + "|" +
          in_cella("MASSA BLOCCATA", 2, 19) + "|" + std::string(7, ' '),
      " |" + in_cella(o(d.classificazione, 16), 2, 19) + "|" + std::string(14, ' ') + "|" +
          in_cella(o(d.massa_bloccata, 16), 6, 19) + "|",
      " |" + std::string(19, '_') + "|" + std::string(14, ' ') + "|" + std::string(19, '_') + "|",
      "",
  };
}

}  // namespace

std::vector<std::string> scheda_di(const fatti_scenario& f, const sorgente_documenti& d) {
  const std::vector<tratto_progressiva> tratti = tratti_documenti(f, d);
  // A name the source gives for exactly this position replaces the station's or change point's own
  // name.
  const auto nome_scheda = [&d](int32_t p, std::string nome) {
    if (auto it = d.nomi_scheda.find(p); it != d.nomi_scheda.end()) return pulito(it->second.v);
    return pulito(nome);
  };

  // Stations, then the change points that no station stands on.
  std::vector<riga_scheda> righe;
  for (size_t i = 0; i < f.stazioni.size(); ++i)
    righe.push_back({f.stazioni[i].posizione, &f.stazioni[i], i});
  // occupate holds every position with a row, so a change at a station's position adds no row, and
  // stations sharing a position both stay.
  std::set<int32_t> occupate;
  for (const riga_scheda& r : righe) occupate.insert(r.posizione);
  const auto aggiungi_cambio = [&righe, &occupate](int32_t p) {
    if (occupate.insert(p).second) righe.push_back({p, nullptr, 0});
  };
  // The first limit, at the route start, gets no change row of its own.
  for (size_t i = 1; i < f.limiti.size(); ++i) aggiungi_cambio(f.limiti[i].posizione);
  for (const auto& [p, v] : d.velocita_marcia) aggiungi_cambio(p);
  std::stable_sort(righe.begin(), righe.end(), [](const riga_scheda& a, const riga_scheda& b) {
    return a.posizione < b.posizione;
  });

  std::vector<std::pair<int32_t, int32_t>> limiti;
  for (const cambio_velocita& c : f.limiti) limiti.emplace_back(c.posizione, c.velocita);
  std::vector<std::pair<int32_t, int32_t>> marce;
  for (const auto& [p, v] : d.velocita_marcia) marce.emplace_back(p, v.v);

  struct celle_riga {
    std::vector<std::string> testi;
    size_t tratto = 0;
  };
  std::vector<celle_riga> corpo;
  std::optional<int32_t> limite_scritto, marcia_scritta;
  size_t larghezza_km = 10;
  // With a single station ultima is 0, the same as the first index, so orario_cella treats that
  // station as the first.
  const size_t ultima = f.stazioni.empty() ? 0 : f.stazioni.size() - 1;
  for (const riga_scheda& r : righe) {
    const punto_progressiva k = progressiva_di(tratti, r.posizione);
    // Each speed column prints a value only where it differs from the last printed one, starting
    // from none.
    const auto velocita = [](std::optional<int32_t>& scritta, std::optional<int32_t> ora) {
      if (!ora || ora == scritta) return std::string(5, ' ');
      scritta = ora;
      return a_destra(std::to_string(*ora), 1, 5);
    };
    const std::string nome =
        r.stazione != nullptr ? r.stazione->nome : nome_cambio(r.posizione, f, k.metri);
    celle_riga c;
    c.tratto = k.tratto;
    c.testi = {
        velocita(limite_scritto, in_vigore(limiti, r.posizione)),
        velocita(marcia_scritta, in_vigore(marce, r.posizione)),
        km_decimali(k.metri),
        std::string(5, ' '),
        in_cella(" " + abbrevia(nome_scheda(r.posizione, nome), cella_nome - 2), 0, cella_nome),
        orario_cella(r, ultima, d),
        std::string(5, ' ')};
    // The kilometric column is at least 10 wide and at least two wider than its longest value.
    // Every value is then right-aligned in it with two spaces after.
    larghezza_km = std::max(larghezza_km, c.testi[colonna_km].size() + 2);
    corpo.push_back(std::move(c));
  }

  const std::vector<size_t> larghezze{5, 5, larghezza_km, 5, cella_nome, cella_orario, 5};
  const auto titoli = [&larghezze](std::vector<std::string> t) {
    for (size_t i = 0; i < t.size(); ++i) t[i] = in_cella(t[i], 0, larghezze[i]);
    return riga_celle(t);
  };

  // With a single station the header has a "da" name but an empty "a".
  const std::string da =
      f.stazioni.empty() ? "" : nome_scheda(f.stazioni.front().posizione, f.stazioni.front().nome);
  const std::string a =
      f.stazioni.size() < 2 ? "" : nome_scheda(f.stazioni.back().posizione, f.stazioni.back().nome);
  std::vector<std::string> t = intestazione(f, d, abbrevia(da, 23), abbrevia(a, 23));
  t.push_back(bordo_tabella(larghezze));
  t.push_back(titoli({" Vel.", " Vel.", " Progr Km ", "  No ", "   Localita' di  Servizio   ",
                      "      Orario       ", " Rec "}));
  t.push_back(titoli({" Lim.", "Marc.", "", "  Rs ", "", "", ""}));
  t.push_back(riga_piena(larghezze, '_'));
  for (size_t i = 0; i < corpo.size(); ++i) {
    // A dashed rule goes before any row whose stretch differs from the row above.
    if (i > 0 && corpo[i].tratto != corpo[i - 1].tratto) t.push_back(riga_piena(larghezze, '-'));
    corpo[i].testi[colonna_km] = a_destra(corpo[i].testi[colonna_km], 2, larghezza_km);
    t.push_back(riga_celle(corpo[i].testi));
  }
  t.push_back(riga_piena(larghezze, '_'));
  t.push_back("");
  t.push_back("");
  t.push_back("Nota: Nella colonna Orario il simbolo '+' indica 'mezzo minuto'.");
  return t;
}

}  // namespace scenario
