// What both source bodies of the parser share: reading fields that throw on a
// failure, reading a keyword field past its comments, and grid and plan access
// that turns an index outside them into the failure trap.
#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>

#include "compiler/arrotonda.h"
#include "compiler/errori.h"
#include "compiler/luogo_cella.h"
#include "compiler/memorizza_dati_interno.h"
#include "compiler/misure_griglia.h"
#include "compiler/percorso.h"
#include "diagnostica/testo.h"
#include "sources/campi_righe.h"
#include "sources/parole_chiave.h"
#include "sources/righe_sorgente.h"

namespace scenario::lettura {

void abbandona(int32_t codice) { throw abbandono{codice, false, 0}; }
void abbandona(int32_t codice, int32_t posizione) { throw abbandono{codice, true, posizione}; }
void fallisci() { throw guasto{}; }

sorgente::sorgente(std::string testo, const std::string& nome, diagnostica* avvisi)
    : contenuto_(std::move(testo)), lettore_(contenuto_, nome), avvisi_(avvisi) {}

namespace {

bool controllo(char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }

// An optional "-" and at least one digit, nothing else.
bool intero_semplice(std::string_view t) {
  if (!t.empty() && t[0] == '-') t.remove_prefix(1);
  return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

void sorgente::controlla_caratteri(std::string_view letto_come) {
  const std::string_view g = lettore_.campo_grezzo();
  const auto c = std::find_if(g.begin(), g.end(), controllo);
  if (c == g.end()) return;
  const std::string cosa = *c == '\t' ? "tabulazione" : "carattere di controllo";
  avviso w;
  w.luogo = luogo_nel_campo(static_cast<size_t>(c - g.begin()));
  w.testo = cosa + " nel campo " + citato(g) +
            ": i campi si separano con spazi e virgole; letto come " + std::string(letto_come);
  w.lettura = true;
  registra_avviso(*avvisi_, std::move(w));
}

std::string sorgente::chiave() {
  std::string valore;
  if (!lettore_.leggi_testo(valore)) fallisci();
  campi_.push_back(luogo_campo());
  if (avvisi_ != nullptr) controlla_caratteri(citato(valore));
  return valore;
}

std::string sorgente::testo() {
  std::string valore = chiave();
  if (avvisi_ != nullptr) controlla_spostamento();
  return valore;
}

namespace {

// "il campo "tipo" di stazione" for the field at index k of the row, or
// "il campo N" past the catalogue.
std::string nome_campo(std::optional<riga> tipo, size_t k) {
  if (tipo) {
    if (const std::optional<campo_riga> c = campo_di(*tipo, k)) {
      return "campo \"" + std::string(c->nome) + "\" di " + std::string(tipo_di(*tipo).scritta);
    }
  }
  return "campo " + std::to_string(k + 1);
}

// The value of a width failure, from its digits: the reader gives none.
std::string cifre_di(std::string_view g) {
  return std::string(g.substr(0, 24)) + (g.size() > 24 ? "..." : "");
}

}  // namespace

void sorgente::nuova_riga(std::optional<riga> tipo, sezione_sorgente sezione) {
  campi_.clear();
  tipo_ = tipo;
  sezione_ = sezione;
  chiave_ = luogo_campo();
  spostata_ = false;
}

void sorgente::segnala(std::string_view id, const luogo_sorgente& l, std::string testo,
                       std::vector<nota_diagnostico> note, std::optional<std::string> sostituto) {
  const luogo_sorgente fine = luogo_nel_campo(lettore_.campo_grezzo().size());
  avviso w;
  w.luogo = l;
  w.testo = std::move(testo);
  w.id = id;
  w.note = std::move(note);
  if (fine.riga == l.riga && fine.colonna > l.colonna) w.colonna_fine = fine.colonna;
  // The fix replaces the field as written.
  if (sostituto) {
    w.correzioni.push_back({{l.file, l.riga, l.colonna, w.colonna_fine}, std::move(*sostituto)});
  }
  registra_avviso(*avvisi_, std::move(w));
}

intervallo_sorgente intervallo_di(const luogo_sorgente& l, size_t lunghezza) {
  const int n = static_cast<int>(std::min<size_t>(lunghezza, 1u << 20));
  return {l.file, l.riga, l.colonna, lunghezza > 0 ? l.colonna + n : 0};
}

// A value field that begins on a line after its row's keyword and is itself
// a keyword or a header: the row lacks a field, and took the next row's
// keyword as its own value. That next row is lost.
void sorgente::controlla_spostamento() {
  if (spostata_ || chiave_.riga <= 0) return;
  const luogo_sorgente l = luogo_campo();
  if (l.riga <= chiave_.riga) return;
  // A keyword of several words reaches a numeric field as its first word.
  const std::string_view g = lettore_.come_testo();
  if (intero_semplice(g) || (!riconosciuta(g, sezione_) && !e_intestazione(g))) return;
  spostata_ = true;
  const size_t k = campi_.size() - 1;
  std::string t = "riga spostata: il " + nome_campo(tipo_, k) + " e' letto dalla riga " +
                  std::to_string(l.riga) + " " + citato(g) +
                  ": alla riga manca un campo, e la riga seguente non e' letta";
  if (tipo_) {
    t += " (" + std::string(tipo_di(*tipo_).scritta) + " ha " +
         std::to_string(campi_di(*tipo_).size()) + " campi)";
  }
  segnala("riga-spostata", l, std::move(t),
          {{intervallo_di(chiave_), "la riga che manca di un campo comincia qui"}});
}

void sorgente::controlla_campo(int32_t valore) {
  if (!tipo_) return;
  const size_t k = campi_.size() - 1;
  const std::optional<campo_riga> c = campo_di(*tipo_, k);
  if (!c) return;
  const luogo_sorgente l = campi_.back();
  if (c->come == memorizzazione::posizione && valore % metri_cella != 0) {
    // Each kind of row takes its cell by its own rule: the mark to write is
    // where its value then stands.
    const uso_cella uso = uso_di(*tipo_);
    segnala("posizione-fuori-passo", l,
            "posizione " + std::to_string(valore) + " m non su un passo di 50 m: letta " +
                dove_cade(uso, valore),
            {}, std::to_string(metri_per(uso, valore)));
  }
  if (c->come == memorizzazione::cifra_segnale && (valore < c->minimo || valore > c->massimo)) {
    segnala("cifra-traboccata", l,
            nome_campo(tipo_, k) + " " + std::to_string(valore) + " fuori da " +
                std::to_string(c->minimo) + ".." + std::to_string(c->massimo) + ": " +
                std::string(c->uso) + ", e la cifra invade quella accanto");
  }
}

int32_t sorgente::numero(larghezza w) {
  const bool alla_fine = lettore_.fine();
  int32_t valore = 0;
  if (!lettore_.leggi_numero(w, valore)) {
    // A value too wide is its own field's fault; a read past the end is the row's.
    if (alla_fine) fallisci();
    const size_t k = campi_.size();
    std::optional<campo_riga> c = tipo_ ? campo_di(*tipo_, k) : std::nullopt;
    std::string nota = nome_campo(tipo_, k) + ": " + cifre_di(lettore_.campo_grezzo()) +
                       " non entra in " + std::to_string(bit_di(w)) + " bit (" +
                       std::to_string(minimo_di(w)) + ".." + std::to_string(massimo_di(w)) + ")";
    if (c && c->letto != w) nota.clear();  // the catalogue and the reading disagree: say no more
    throw guasto{{}, luogo_campo(), nota.empty() ? "valore oltre la sua larghezza" : nota};
  }
  const luogo_sorgente l = luogo_campo();
  campi_.push_back(l);
  if (avvisi_ == nullptr) return valore;
  controlla_spostamento();
  controlla_campo(valore);
  const std::string_view g = lettore_.campo_grezzo();
  if (std::any_of(g.begin(), g.end(), controllo)) {
    controlla_caratteri(std::to_string(valore));
  } else if (!g.empty() && !intero_semplice(g)) {
    avviso w;
    w.luogo = l;
    w.testo = "numero non intero " + citato(g) + ": letto come " + std::to_string(valore);
    w.lettura = true;
    w.id = "numero-non-intero";
    w.colonna_fine = l.colonna + static_cast<int>(std::min<size_t>(g.size(), 1u << 20));
    registra_avviso(*avvisi_, std::move(w));
  }
  return valore;
}

luogo_sorgente sorgente::campo(size_t k) const {
  return k < campi_.size() ? campi_[k] : luogo_campo();
}

luogo_sorgente sorgente::luogo_campo() const {
  const posizione_testo p = lettore_.inizio_campo();
  return {lettore_.etichetta(), p.riga, p.colonna};
}

luogo_sorgente sorgente::luogo_nel_campo(size_t k) const {
  const posizione_testo p = lettore_.posizione_nel_campo(k);
  return {lettore_.etichetta(), p.riga, p.colonna};
}

void segna_posato(analisi& a, int64_t i) {
  a.s.diagnostica.posati[static_cast<int32_t>(i)] = a.riga_corrente;
}

void segna_posati(analisi& a, const esito_piazzamento& e) {
  for (const int32_t i : e.oggetti()) segna_posato(a, i);
}

bool leggi_chiave(analisi& a, sorgente& f, std::string& riga) {
  if (f.fine()) return false;
  riga = f.chiave();
  if (f.fine()) return false;
  // Two comments at most; a third is tested as a keyword field.
  for (int i = 0; i < 2 && e_commento(riga); ++i) {
    const luogo_sorgente commento = f.luogo_campo();
    riga = f.chiave();
    virgola_nel_commento(a, commento, f.luogo_campo());
    if (f.fine()) return false;
  }
  return true;
}

void leggi_corpo(analisi& a, sorgente& f, std::span<const gestore> gestori) {
  std::string chiave;
  bool alla_fine = f.fine();
  while (leggi_chiave(a, f, chiave)) {
    a.riga_corrente = f.luogo_campo();
    osserva_chiave(a, chiave, a.riga_corrente);
    f.nuova_riga(tipo_riconosciuto(chiave, a.c.sezione), a.c.sezione);
    for (const gestore g : gestori) {
      if (g(a, f, chiave) != dopo_riga::esci) continue;
      nota_oltre_griglia(a, a.s.posizione_errore);
      // The only way out of a body is a row beyond the grid (15). A reading
      // for diagnostics records it and goes on; the compile's own reading
      // ends here, and the rest of the body is read for diagnostics.
      if (a.solo_diagnosi) {
        registra_in_ripresa(a, a.s.codice_errore, a.s.posizione_errore, a.riga_corrente);
        // The rest of the refused row is not a row of its own.
        f.riga_seguente();
        break;
      }
      a.s.diagnostica.luogo = a.riga_corrente;
      // The line source's own row beyond the grid said it already.
      if (quindici_gia_detto(a.s)) {
        a.s.diagnostica.note.clear();
      } else {
        annota_errore(a.s);
      }
      resto_del_corpo(a, f, gestori);
      return;
    }
    alla_fine = f.fine();
  }
  // Unless the last row's values reached the end, a keyword field did, unread.
  osserva_fine(a, f, alla_fine ? nullptr : &chiave);
}

int32_t arrotonda_o_fallisci(double x) {
  int32_t r = 0;
  if (!arrotonda_lungo(x, r)) fallisci();
  return r;
}

int32_t lungo_o_fallisci(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    fallisci();
  }
  return static_cast<int32_t>(v);
}

void controlla_lunghezza_nome(const std::string& t) {
  if (t.size() > 0xFFFF) fallisci();
}

bool oltre_griglia(const stato& s, int32_t p, int32_t margine) {
  return static_cast<double>(s.ultima_cella) <
         (static_cast<double>(p) + static_cast<double>(margine)) / metri_cella;
}

cella& cella_a(stato& s, int64_t i) {
  if (!s.nella_griglia(i)) fallisci();
  return s.percorso[static_cast<size_t>(i)];
}

dopo_riga esci_oltre_griglia(stato& s, int32_t p) {
  s.codice_errore = errori::oltre_la_griglia;
  s.posizione_errore = p;
  return dopo_riga::esci;
}

cella& cella_propria(stato& s, int64_t i, int32_t p) {
  if (!s.griglia_creata()) fallisci();
  if (!s.nella_griglia(i)) abbandona(errori::fuori_griglia, p);
  return s.percorso[static_cast<size_t>(i)];
}

void riempi(stato& s, int32_t& cursore, int32_t n, uint8_t cella::*campo, uint8_t valore) {
  do {
    cella_a(s, cursore).*campo = valore;
    ++cursore;
  } while (cursore < n);
}

void crea_dovuti(analisi& a) {
  if (a.lunghezza_dovuta) {
    if (!crea_percorso(a.s, *a.lunghezza_dovuta)) fallisci();
    a.lunghezza_dovuta.reset();
  }
  if (a.tracciato_dovuto >= 0) {
    const int32_t fine = a.tracciato_dovuto;
    a.s.tracciato.crea(fine, (a.s.trattieni_tracciato || a.piano == nullptr) && !a.solo_diagnosi);
    if (a.piano != nullptr) {
      uscita_piano& p = *a.piano;
      p.scrittore.reset();
      if (!p.file) p.file = p.d.apri_bozza(p.nome);
      p.scrittore.emplace(*p.file, fine, colonna_prevista(fine));
    }
    a.tracciato_dovuto = -1;
  }
}

}  // namespace scenario::lettura
