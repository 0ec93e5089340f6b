/*
 * Builds the slow-order form. Each slowdown first becomes a row of cell texts, and the number and
 * length columns widen to their widest value. The output is a fixed heading, the rows with a blank
 * row after each, blank padding to the minimum body, and the fixed list of prescriptions.
 */
#include "documents/genera_rallentamenti.h"

#include <algorithm>

#include "documents/impaginazione.h"
#include "documents/progressiva.h"
#include "documents/testi_comuni.h"

namespace scenario {

namespace {

constexpr size_t cella_stazioni = 28;
constexpr size_t righe_corpo_minime = 21;

}  // namespace

std::vector<size_t> stazioni_intorno(const fatti_scenario& f, int32_t p) {
  const auto& s = f.stazioni;
  for (size_t i = 0; i < s.size(); ++i) {
    // The first station in list order whose area contains p is the only one named.
    if (s[i].inizio <= p && p <= s[i].fine) return {i};
  }
  std::vector<size_t> v;
  // Otherwise dopo is the first station past p, and the station before it and dopo itself are
  // returned when they exist. With stations at 1000 and 5000 and p = 3000, the result is {0, 1}.
  // The result is empty only when there are no stations.
  const auto dopo = std::find_if(s.begin(), s.end(),
                                 [p](const stazione_documento& x) { return x.posizione > p; });
  if (dopo != s.begin()) v.push_back(static_cast<size_t>(dopo - s.begin()) - 1);
  if (dopo != s.end()) v.push_back(static_cast<size_t>(dopo - s.begin()));
  return v;
}

std::vector<std::string> modulo_rallentamenti_di(const fatti_scenario& f,
                                                 const sorgente_documenti& d) {
  const std::vector<tratto_progressiva> tratti = tratti_documenti(f, d);
  std::vector<std::vector<std::string>> righe;
  size_t larghezza_numero = 3;
  size_t larghezza_lunghezza = 9;
  for (size_t i = 0; i < f.rallentamenti.size(); ++i) {
    const rallentamento_documento& r = f.rallentamenti[i];
    const std::vector<size_t> intorno = stazioni_intorno(f, r.posizione);
    std::string stazioni;
    // One station gets 26 columns, and two share cella_stazioni - 2, which leaves room for the
    // leading space. With no station the cell holds only that space, padded.
    if (intorno.size() == 1) stazioni = abbrevia(nome_sul_modulo(f.stazioni[intorno[0]], d), 26);
    if (intorno.size() == 2)
      stazioni = coppia_abbreviata(nome_sul_modulo(f.stazioni[intorno[0]], d),
                                   nome_sul_modulo(f.stazioni[intorno[1]], d), cella_stazioni - 2);
    const std::string numero = std::to_string(i + 1);
    const std::string lunghezza = std::to_string(r.lunghezza);
    larghezza_numero = std::max(larghezza_numero, numero.size());
    // Lengths are right-aligned with three spaces after them, so the column is the digits plus 3
    // and never under 9.
    larghezza_lunghezza = std::max(larghezza_lunghezza, lunghezza.size() + 3);
    righe.push_back(
        {numero, in_cella(" " + stazioni, 0, cella_stazioni),
         in_cella(std::to_string(cippo_prima(progressiva_di(tratti, r.posizione))), 5, 12),
         in_cella(std::to_string(r.velocita), 4, 10), lunghezza,
         in_cella(r.tutto_treno ? "A" : "---", 3, 12)});
  }
  const std::vector<size_t> larghezze{
      larghezza_numero, cella_stazioni, 12, 10, larghezza_lunghezza, 12};
  // Number and length cells are padded only once every row is known, so all rows use the final
  // widths.
  for (auto& r : righe) {
    r[0] = in_cella(r[0], 1, larghezza_numero);
    r[4] = a_destra(r[4], 3, larghezza_lunghezza);
  }
  const auto titoli = [&larghezze](std::vector<std::string> t) {
    for (size_t i = 0; i < t.size(); ++i) t[i] = in_cella(t[i], 0, larghezze[i]);
    return riga_celle(t);
  };
  const std::string vuota = riga_piena(larghezze, ' ');
  const std::string chiusura = riga_piena(larghezze, '_');

  const std::string bordo = bordo_tabella(larghezze);
  std::vector<std::string> t{
      "",
      std::string(31, ' ') + "Modulo M. 3",
      std::string(27, ' ') + "ORDINE DI RALLENTAMENTO",
      std::string(" ").append(bordo.size() - 1, '_'),
      std::string("  Linea  ").append(nome_percorso(f, d)),
      "",
      std::string("  Si ordina al macchinista del treno ")
          .append(numero_treno(f, d))
          .append(" di effettuare i seguenti rallentamenti"),
      bordo,
      titoli({"", "", "Inizio dopo ", "", "", ""}),
      titoli({" N.", "      FRA LE STAZIONI       ", " il cippo   ", " Velocita'", "Lunghezza",
              "Prescrizioni"}),
      titoli({"", "   (o nelle Stazioni di)    ", "chilometrico", "", "   metri ", " specifiche "}),
      chiusura,
  };
  // corpo counts body lines from the first blank row, and each slowdown adds its row and a blank.
  // Three slowdowns give 7 lines plus 14 of padding. Eleven give 23 lines and no padding.
  size_t corpo = 1;
  t.push_back(vuota);
  for (const auto& r : righe) {
    t.push_back(riga_celle(r));
    t.push_back(vuota);
    corpo += 2;
  }
  for (; corpo < righe_corpo_minime; ++corpo) t.push_back(vuota);
  t.push_back(chiusura);
  t.push_back("");
  t.push_back(std::string(14, ' ') + "Prescrizioni specifiche");
  t.push_back(" A - Da rispettare con tutto il treno (per i treni viaggiatori)");
  t.push_back(" B - Interessa anche la stazione di.......");
  t.push_back(" D - Rallentamento N. ... e N. ...  sono contigui");
  t.push_back(" C - Da rispettare dalle ore ....  alle ore ..... di tutti");
  t.push_back("     i giorni esclusi i seguenti:.........");
  return t;
}

}  // namespace scenario
