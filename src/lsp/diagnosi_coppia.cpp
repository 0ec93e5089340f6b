#include "lsp/diagnosi_coppia.h"

#include <string_view>

#include "compiler/memorizza_percorso.h"
#include "sources/disco.h"
#include "sources/nomi_file.h"
#include "strumenti/diagnosi.h"

namespace scenario {

namespace {

// The report's kinds of message, by the words it begins them with.
constexpr std::string_view prefisso_errore = "errore ";
constexpr std::string_view prefisso_avviso = "avviso: ";
constexpr std::string_view prefisso_nota = "nota: ";

bool inizia(std::string_view t, std::string_view p) { return t.substr(0, p.size()) == p; }

luogo_sorgente luogo_di(const messaggio_diagnosi& m) { return {m.file, m.riga, m.colonna}; }

std::optional<int32_t> numero_errore(std::string_view t) {
  t.remove_prefix(prefisso_errore.size());
  int32_t n = 0;
  size_t i = 0;
  for (; i < t.size() && i < 6 && t[i] >= '0' && t[i] <= '9'; ++i) n = n * 10 + (t[i] - '0');
  if (i == 0) return std::nullopt;
  return n;
}

}  // namespace

esito_coppia compila_coppia(const std::string& nome_linea, const std::string& nome_treno,
                            const std::string& testo_linea,
                            const std::optional<std::string>& testo_treno) {
  const nomi_file nomi{nome_linea, nome_treno};
  disco_memoria d;
  d.file[nomi.sorgente_linea()] = testo_linea;
  d.file[nomi.sorgente_treno()] =
      testo_treno ? *testo_treno : std::string("[generale]\r\n[fine]\r\n");
  const std::map<std::string, std::string> testi = d.file;
  stato s{};
  s.trattieni_tracciato = false;
  s.nome_linea = nome_linea;
  s.nome_treno = nome_treno;
  const esito_compilazione e = memorizza_percorso(s, d, 1);
  const int32_t codice = e.errore_fatale != 0 ? e.errore_fatale : s.codice_errore;

  esito_coppia r;
  r.posati = s.diagnostica.posati;
  for (messaggio_diagnosi& m : messaggi_compilazione(s, codice, testi, "", true)) {
    if (!testo_treno && m.file == nomi.sorgente_treno()) continue;
    if (inizia(m.testo, prefisso_nota)) {
      if (!r.diagnostiche.empty())
        r.diagnostiche.back().note.push_back({luogo_di(m), m.testo.substr(prefisso_nota.size())});
      continue;
    }
    diagnostica_editore x;
    x.luogo = luogo_di(m);
    if (inizia(m.testo, prefisso_avviso)) {
      x.gravita = gravita_diagnostica::avviso;
      x.messaggio = m.testo.substr(prefisso_avviso.size());
    } else {
      if (inizia(m.testo, prefisso_errore)) x.codice = numero_errore(m.testo);
      x.messaggio = std::move(m.testo);
    }
    r.diagnostiche.push_back(std::move(x));
  }
  return r;
}

}  // namespace scenario
