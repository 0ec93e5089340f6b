/*
 * Each text the documents share takes the document source's value when it is set, else a default
 * built from the scenario's facts; every text result goes through pulito, before any case change.
 */
#include "documents/testi_comuni.h"

#include "documents/impaginazione.h"

namespace scenario {

std::string numero_treno(const fatti_scenario& f, const sorgente_documenti& d) {
  if (d.numero_treno) return pulito(*d.numero_treno);
  size_t da = f.nome_treno.size();
  while (da > 0 && f.nome_treno[da - 1] >= '0' && f.nome_treno[da - 1] <= '9') --da;
  return pulito(da < f.nome_treno.size() ? f.nome_treno.substr(da) : f.nome_treno);
}

std::string nome_percorso(const fatti_scenario& f, const sorgente_documenti& d) {
  if (d.nome_linea) return pulito(*d.nome_linea);
  if (f.stazioni.size() >= 2)
    return lettere_miste(pulito(f.stazioni.front().nome)) + " - " +
           lettere_miste(pulito(f.stazioni.back().nome));
  std::string n;
  for (char c : f.nome_linea) n += c == '_' ? std::string(" - ") : std::string(1, c);
  return pulito(n);
}

std::vector<tratto_progressiva> tratti_documenti(const fatti_scenario& f,
                                                 const sorgente_documenti& d) {
  // Without source stretches, the route's own are returned unchanged, without a pass through
  // tratti_ordinati.
  if (d.progressive.empty()) return f.tratti;
  std::vector<tratto_progressiva> t;
  for (const progressiva_documenti& p : d.progressive)
    t.push_back({p.inizio, p.riferimento, p.verso == 1});
  return tratti_ordinati(std::move(t));
}

std::string nome_sul_modulo(const stazione_documento& s, const sorgente_documenti& d) {
  if (auto it = d.nomi_modulo.find(s.posizione); it != d.nomi_modulo.end())
    return pulito(it->second.v);
  return lettere_miste(pulito(s.nome));
}

}  // namespace scenario
