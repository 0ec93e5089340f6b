/*
 * Reads a source with `lettore_campi` into an `analisi_sorgente` and never rejects it. Fields
 * before "[generale]" are skipped. After it, fields are grouped into rows, each a keyword field
 * followed by the values of every row kind that keyword matches in the current section. A line
 * source takes two `corpo` passes, first its [generale] part up to the first header and then the
 * body; a train source takes one body pass. Unknown keywords are kept with their section, and
 * their following fields are read as the next keywords.
 */
#include "lsp/analisi_righe.h"

#include "sources/lettore_campi.h"
#include "sources/parole_chiave.h"

namespace scenario {

namespace {

class lettura {
 public:
  explicit lettura(std::string_view testo) : testo_(testo), lettore_(testo, {}) {}

  bool fine() const { return lettore_.fine(); }

  std::optional<campo_letto> testo() {
    std::string t;
    if (!lettore_.leggi_testo(t)) return std::nullopt;
    // The span is taken after reading, from the raw field the reader has just stepped over.
    campo_letto c = campo();
    c.testo = std::move(t);
    return c;
  }

  // A numeric field; one too wide for its width has no number, and reading
  // goes on after it (the reader has stepped over it whole).
  std::optional<campo_letto> numero(larghezza w) {
    if (lettore_.fine()) return std::nullopt;
    int32_t v = 0;
    const bool ok = lettore_.leggi_numero(w, v);
    campo_letto c = campo();
    c.testo = std::string(lettore_.campo_grezzo());
    // A number is kept only when the reader accepts it and the raw text is an optional minus
    // followed by digits. "1.5" and "12a" keep their text but get no number.
    if (ok && intero(c.testo)) c.numero = v;
    return c;
  }

 private:
  static bool intero(std::string_view t) {
    if (!t.empty() && t.front() == '-') t.remove_prefix(1);
    if (t.empty()) return true;  // an empty field is 0
    for (const char ch : t) {
      if (ch < '0' || ch > '9') return false;
    }
    return true;
  }

  campo_letto campo() const {
    const std::string_view g = lettore_.campo_grezzo();
    campo_letto c;
    // Offsets come from pointer distance into `testo_`. A null raw field gives 0, and an offset
    // past the text is clamped to its end.
    c.da = g.data() != nullptr ? static_cast<size_t>(g.data() - testo_.data()) : 0;
    if (c.da > testo_.size()) c.da = testo_.size();
    c.a = c.da + g.size();
    return c;
  }

  std::string_view testo_;
  lettore_campi lettore_;
};

// Up to two comments in a row are dropped (ten in the line source's
// [generale]); a further one is tested as a keyword field.
std::optional<campo_letto> chiave(lettura& l, int commenti) {
  std::optional<campo_letto> c = l.testo();
  // With `commenti` = 2, a run of three comments returns the third. `corpo` then skips it as a
  // comment and asks again.
  for (int i = 0; c && i < commenti && e_commento(c->testo); ++i) c = l.testo();
  return c;
}

void leggi_valori(lettura& l, riga_letta& r) {
  for (const riga t : r.tipi) {
    const descrizione_riga d = descrizione_di(t);
    for (size_t i = 0; i < d.campi.size(); ++i) {
      const campo_riga& c = d.campi[i];
      std::optional<campo_letto> v =
          c.come == memorizzazione::testo ? l.testo() : l.numero(c.letto);
      // When the text runs out partway through, the row keeps the values read so far. A keyword
      // matching two kinds with 2 and 3 fields reads 5 values in a row.
      if (!v) return;
      r.valori.push_back({std::move(*v), t, i, &c});
    }
  }
}

void corpo(lettura& l, analisi_sorgente& a, sezione_sorgente s, int commenti) {
  for (std::optional<campo_letto> k = chiave(l, commenti); k; k = chiave(l, commenti)) {
    if (e_intestazione(k->testo)) {
      if (contiene(k->testo, "[fine]")) a.fine_presente = true;
      a.intestazioni.push_back(*k);
      // In a line source's [generale], the first header ends the pass. It is kept, so the body
      // pass sees the sections counted from it.
      if (s == sezione_sorgente::generale_linea) return;
      continue;
    }
    if (e_commento(k->testo)) continue;
    riga_letta r;
    // The row belongs to the last header seen, or to -1 while still in [generale].
    r.sezione = static_cast<int>(a.intestazioni.size()) - 1;
    for (const tipo_riga& t : tipi_riga) {
      if (t.sezione == s && riconosce(k->testo, t.quale)) r.tipi.push_back(t.quale);
    }
    if (r.tipi.empty()) {
      // The unknown keyword's values are not consumed, so each one is then tried as a keyword
      // itself.
      a.sconosciute.emplace_back(*k, s);
      continue;
    }
    r.chiave = std::move(*k);
    leggi_valori(l, r);
    a.righe.push_back(std::move(r));
  }
}

}  // namespace

std::optional<int64_t> riga_letta::numero(riga tipo, size_t indice) const {
  for (const valore_letto& v : valori) {
    // The first value with this kind and index decides the result; one read without a whole number
    // also gives nothing.
    if (v.tipo == tipo && v.indice == indice) return v.campo.numero;
  }
  return std::nullopt;
}

analisi_sorgente analizza_sorgente(std::string_view testo, bool linea) {
  analisi_sorgente a;
  a.linea = linea;
  lettura l(testo);
  while (std::optional<campo_letto> c = l.testo()) {
    if (contiene(c->testo, "[generale]")) {
      a.generale = std::move(*c);
      break;
    }
  }
  if (!a.generale) return a;
  if (!linea) {
    corpo(l, a, sezione_sorgente::corpo_treno, 2);
    return a;
  }
  corpo(l, a, sezione_sorgente::generale_linea, 10);
  // Without a header in the general part, no body pass runs and `corpo_iniziato` stays false.
  if (a.intestazioni.empty()) return a;
  a.corpo_iniziato = true;
  corpo(l, a, sezione_sorgente::corpo_linea, 2);
  return a;
}

sezione_sorgente sezione_a(const analisi_sorgente& a, size_t offset) {
  if (!a.linea) return sezione_sorgente::corpo_treno;
  // Offsets from the first header onward are body. Before it, or when there is no header, they
  // count as [generale].
  if (!a.intestazioni.empty() && offset >= a.intestazioni.front().a)
    return sezione_sorgente::corpo_linea;
  return sezione_sorgente::generale_linea;
}

}  // namespace scenario
