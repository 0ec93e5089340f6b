#include "strumenti/diagnosi.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <tuple>

#include "compiler/cella.h"
#include "compiler/errori.h"
#include "compiler/luogo_cella.h"
#include "compiler/misure_griglia.h"
#include "diagnostica/catalogo.h"
#include "sources/nomi_file.h"
#include "sources/testo_1252.h"
#include "strumenti/letture/elementi.h"
#include "strumenti/letture/nomi_tipi.h"

namespace scenario {

namespace {

intervallo_sorgente intervallo(const luogo_sorgente& l) { return {l.file, l.riga, l.colonna, 0}; }

// The id of an error number; a number the catalogue lacks keeps the generic
// one, and its text stays "errore N".
std::string_view id_errore(int32_t codice) {
  const voce_catalogo* v = voce_di_numero(codice);
  return v != nullptr ? v->id : std::string_view("errore-del-registro");
}

diagnostico errore_di(int32_t codice, const luogo_sorgente& l) {
  diagnostico d;
  d.id = id_errore(codice);
  d.luogo = intervallo(l);
  d.codice_errore = codice;
  return d;
}

class descrittore {
 public:
  explicit descrittore(const stato& s) : s_(s) {}

  // The row that placed the object of cell i; nothing when no row did.
  luogo_sorgente posato(std::optional<int32_t> i) const {
    if (!i) return {};
    auto it = s_.diagnostica.posati.find(*i);
    return it == s_.diagnostica.posati.end() ? luogo_sorgente{} : it->second;
  }

  // What holds cell i, which lies in the grid: a value point no row placed
  // is the finishing pass's own.
  std::string occupante(int32_t i) const {
    const cella& c = s_.percorso[static_cast<size_t>(i)];
    std::string d(nome_tipo_cella(c.tipo_cella));
    if (c.tipo_cella == punto_valore && s_.diagnostica.posati.count(i) == 0)
      d += " del completamento";
    return d;
  }

  std::string descrivi_cella(int32_t i) const {
    const std::string d = "cella " + std::to_string(i);
    if (!s_.nella_griglia(i)) return d + " fuori dalla griglia";
    return d + " occupata: " + occupante(i);
  }

 private:
  const stato& s_;
};

std::string in_cella(std::string_view cosa, int32_t i) {
  return std::string(cosa) + " nella " + parole_oggetto(i);
}

// A conflict of the finishing pass: the error at the row of the object it
// concerns, one note per object and per cell tried in vain.
diagnostico conflitto(const descrittore& r, const errore_incontrato& e, const luogo_sorgente& l) {
  const conflitto_finitura& c = *e.conflitto;
  diagnostico d = errore_di(e.codice, l);
  d.argomenti.push_back(std::to_string(e.posizione));
  const auto nota = [&](std::optional<int32_t> i, std::string_view cosa) {
    if (i) d.note.push_back({intervallo(r.posato(i)), in_cella(cosa, *i)});
  };
  nota(c.segnale, "segnale");
  nota(c.avviso, "avviso del rallentamento");
  nota(c.inizio, "inizio del rallentamento");
  nota(c.fine, "fine del rallentamento");
  for (const int32_t i : c.tentate)
    d.note.push_back({intervallo(r.posato(i)), r.descrivi_cella(i)});
  return d;
}

// 1250 and 1251: the slots of cell 1 were taken by an object placed there.
diagnostico di_intestazione(const descrittore& r, const stato& s, int32_t codice) {
  diagnostico d = errore_di(codice, r.posato(1));
  if (s.nella_griglia(1) && s.percorso[1].tipo_cella != cella_libera) {
    d.note.push_back({d.luogo, "la cella 1, che riceve i valori di intestazione, e' occupata: " +
                                   r.occupante(1)});
  }
  return d;
}

// Source order: the line source, then the train-run source, then anything
// without a file; within a file by line and column.
int rango_file(const stato& s, const std::string& file) {
  const nomi_file nomi{s.nome_linea, s.nome_treno};
  if (file == nomi.sorgente_linea()) return 0;
  if (file == nomi.sorgente_treno()) return 1;
  return 2;
}

// The errors as met, each at its place: a conflict at its object's row, an
// error in a row where a field was read as something else at that field,
// with that reading as its first note; then the warnings left.
std::vector<diagnostico> dal_registro(const stato& s, const descrittore& r) {
  std::vector<diagnostico> v;
  const std::vector<avviso>& avvisi = s.diagnostica.avvisi;
  std::vector<bool> usato(avvisi.size(), false);
  for (const errore_incontrato& e : s.diagnostica.errori) {
    if (e.conflitto && del_completamento(e.codice)) {
      v.push_back(
          conflitto(r, e,
                    r.posato(e.codice == errori::segnale_vicino_avviso ? e.conflitto->segnale
                                                                       : e.conflitto->inizio)));
      continue;
    }
    diagnostico d = errore_di(e.codice, e.luogo);
    for (size_t i = 0; i < avvisi.size() && e.luogo.riga > 0; ++i) {
      const avviso& w = avvisi[i];
      if (w.lettura && !usato[i] && w.luogo.file == e.luogo.file && w.luogo.riga == e.luogo.riga &&
          w.luogo.colonna >= e.luogo.colonna) {
        usato[i] = true;
        d.luogo = intervallo(w.luogo);
        d.note.push_back({d.luogo, w.testo});
        break;
      }
    }
    if (!e.nota.empty()) d.note.push_back({d.luogo, e.nota});
    d.note.insert(d.note.end(), e.note.begin(), e.note.end());
    v.push_back(std::move(d));
  }
  for (size_t i = 0; i < avvisi.size(); ++i) {
    if (usato[i]) continue;
    diagnostico d;
    d.id = id_avviso(avvisi[i]);
    d.luogo = intervallo(avvisi[i].luogo);
    d.luogo.colonna_fine = avvisi[i].colonna_fine;
    d.argomenti.push_back(avvisi[i].testo);
    d.note = avvisi[i].note;
    d.correzioni = avvisi[i].correzioni;
    v.push_back(std::move(d));
  }
  return v;
}

// A tunnel whose sign at its mouth posts a length that differs from its
// span's by more than a cell: warned at the sign's row, as the page reads it.
std::vector<diagnostico> gallerie_discordi(const stato& s, const descrittore& r) {
  std::vector<diagnostico> v;
  if (!s.griglia_creata()) return v;
  const double l = lunghezza_di(s.percorso, s.tabella_scenario);
  for (const tratto_linea& g : gallerie_di(s.percorso, s.tabella_scenario, l)) {
    if (!g.discorde()) continue;
    const auto metri = [](double x) { return std::to_string(static_cast<int64_t>(x)); };
    diagnostico d;
    d.id = "galleria-discorde";
    d.luogo = intervallo(r.posato(cella_di(static_cast<int32_t>(*g.cartello))));
    std::string a = "galleria";
    if (!g.nome.empty()) a.append(" ").append(stampabile(utf8_da_1252(g.nome)));
    a.append(": il cartello dice ").append(metri(*g.lunghezza_cartello));
    a.append(" m, ma il tratto di montagna del suo imbocco va da ").append(metri(g.da));
    a.append(" a ").append(metri(g.a)).append(" m, ").append(metri(g.a - g.da)).append(" m");
    d.argomenti.push_back(std::move(a));
    v.push_back(std::move(d));
  }
  return v;
}

}  // namespace

std::vector<diagnostico> diagnostici_compilazione(const stato& s, int32_t codice) {
  const descrittore r(s);
  std::vector<diagnostico> v = dal_registro(s, r);
  v.insert(v.end(), s.diagnostica.diagnostici.begin(), s.diagnostica.diagnostici.end());
  for (diagnostico& d : gallerie_discordi(s, r)) v.push_back(std::move(d));
  std::stable_sort(v.begin(), v.end(), [&s](const diagnostico& a, const diagnostico& b) {
    const auto chiave = [&s](const diagnostico& x) {
      // At one place a warning, which may explain the error, comes first.
      return std::tuple(rango_file(s, x.luogo.file), x.luogo.riga, x.luogo.colonna,
                        x.codice_errore != 0);
    };
    return chiave(a) < chiave(b);
  });
  // A number met by no record: the fatal one of the compile step.
  if (codice == errori::costanti_presenti || codice == errori::codici_presenti) {
    v.push_back(di_intestazione(r, s, codice));
  } else if (codice != 0 && s.diagnostica.errori.empty()) {
    v.push_back(errore_di(codice, s.diagnostica.luogo));
  }
  return v;
}

}  // namespace scenario
