// The parser's outer frame: the line source, then the train-run source, each
// deleted once read; an abandon deletes the source being read, the failure
// trap deletes both and records 25. Both ways out are caught here and nowhere
// else, so no exception leaves the parser.
#include "compiler/memorizza_dati.h"

#include <array>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "compiler/errori.h"
#include "compiler/memorizza_dati_interno.h"
#include "compiler/misure_griglia.h"
#include "sources/nomi_file.h"

namespace scenario {

namespace {

using namespace lettura;

std::string carica(disco& d, const std::string& nome) {
  std::string testo;
  esito_io e = d.leggi(nome, testo);
  if (!e.ok) throw guasto{std::move(e), std::nullopt, {}};
  return testo;
}

void elimina(disco& d, const std::string& nome) {
  esito_io e = d.elimina(nome);
  if (!e.ok) throw guasto{std::move(e), std::nullopt, {}};
}

// The sources as read, kept past a fault so the reading can resume on them.
struct sorgenti_lette {
  std::optional<sorgente> linea;
  std::optional<sorgente> treno;
  bool treno_iniziato = false;  // the compile's own reading reached it
  // Read to the end (a fault came after, in the fills): nothing to resume.
  bool linea_letta = false;
  bool treno_letto = false;
};

void leggi_linea(analisi& a, disco& d, const std::string& nome, sorgenti_lette& l) {
  a.riga_corrente = {nome, 0, 0};
  a.c = controlli{};
  sorgente& f = l.linea.emplace(carica(d, nome), nome, &a.s.diagnostica);
  leggi_sorgente_linea(a, f);
  osserva_mancanti(a, nome);
  l.linea_letta = true;
  elimina(d, nome);
  // What follows the body belongs to no row.
  a.riga_corrente = {nome, 0, 0};
  completa_linea(a);
}

controlli controlli_treno() {
  controlli c{};
  c.sezione = sezione_sorgente::corpo_treno;
  c.linea = false;
  return c;
}

void leggi_treno(analisi& a, disco& d, const std::string& nome, sorgenti_lette& l) {
  a.riga_corrente = {nome, 0, 0};
  l.treno_iniziato = true;
  // A source that cannot be opened falls into the trap, like a reading failure.
  if (!d.esiste(nome)) fallisci();
  a.c = controlli_treno();
  a.fase = fase_lettura::cerca_generale;
  sorgente& f = l.treno.emplace(carica(d, nome), nome, &a.s.diagnostica);
  leggi_sorgente_treno(a, f);
  osserva_mancanti(a, nome);
  l.treno_letto = true;
  elimina(d, nome);
  a.riga_corrente = {nome, 0, 0};
  completa_treno(a);
}

bool multipli_di_50(const voce_scenario& v) {
  return v.inizio % metri_cella == 0 && v.fine % metri_cella == 0;
}

// The source row of an ordered origin: the one read with the same position
// and flag whose value the ordering kept (or raised by 100), else the first
// faulty one read.
luogo_sorgente luogo_progressiva(const analisi& a, const voce_scenario& ordinata) {
  for (const progressiva_letta& p : a.progressive) {
    const voce_scenario& v = p.valori;
    const bool stessa =
        v.inizio == ordinata.inizio && v.posizione == ordinata.posizione &&
        (int64_t{v.fine} == ordinata.fine || int64_t{v.fine} + 100 == ordinata.fine);
    if (p.luogo.riga > 0 && stessa && !multipli_di_50(v)) return p.luogo;
  }
  for (const progressiva_letta& p : a.progressive) {
    if (p.luogo.riga > 0 && !multipli_di_50(p.valori)) return p.luogo;
  }
  return {};
}

}  // namespace

namespace lettura {

void controlla_progressive(analisi& a) {
  stato& s = a.s;
  for (int r = 81; r <= 83; ++r) {
    const voce_scenario& v = s.tabella_scenario[static_cast<size_t>(r)];
    if (!multipli_di_50(v)) {
      s.codice_errore = errori::progressiva_non_multipla;
      s.diagnostica.luogo = luogo_progressiva(a, v);
      annota_errore(s);
    }
  }
}

}  // namespace lettura

namespace {

// Records 25 and deletes both sources where they still exist. The first disk
// failure met is the one returned.
esito_io trappola(stato& s, disco& d, const nomi_file& nomi, esito_io io) {
  s.codice_errore = errori::lettura;
  annota_errore(s);
  for (const std::string& nome : {nomi.sorgente_linea(), nomi.sorgente_treno()}) {
    esito_io e = d.elimina(nome);
    if (!e.ok && io.ok) io = std::move(e);
  }
  return io;
}

esito_io abbandona_sorgente(stato& s, disco& d, const nomi_file& nomi,
                            const std::string& in_lettura, const abbandono& a,
                            const luogo_sorgente& luogo) {
  if (!a.ereditato) s.diagnostica.luogo = luogo;
  s.codice_errore = a.codice;
  if (a.con_posizione) s.posizione_errore = a.posizione;
  if (!a.ereditato) annota_errore(s);
  esito_io e = d.elimina(in_lettura);
  if (!e.ok) return trappola(s, d, nomi, std::move(e));
  return {};
}

// A grid or plan left over from an earlier call of the same state must not
// pass for this call's.
void azzera_costruzione(stato& s) {
  s.percorso.clear();
  s.ultima_cella = 0;
  s.tracciato.libera();
  s.fine_tracciato = 0;
  s.diagnostica = {};
}

// A failure with no grid while no route length was read comes from that row's
// absence: its place is the row that looks like it, or "[generale]".
void luogo_del_guasto(analisi& a, const luogo_sorgente& dove) {
  stato& s = a.s;
  s.diagnostica.luogo = dove;
  s.diagnostica.nota.clear();
  if (a.lunghezza_letta || s.griglia_creata()) return;
  const std::optional<luogo_sorgente> l = a.c.linea ? a.c.lunghezza_simile : std::nullopt;
  if (!l && !(a.c.linea && a.c.generale)) return;
  s.diagnostica.luogo = l ? *l : *a.c.generale;
  s.diagnostica.nota =
      "manca la riga \"lunghezza percorso\" in [generale]: senza di essa la "
      "griglia del percorso non esiste";
}

// After the compile's own reading stopped at a fault: the rest of the source
// it was reading, then the train-run source if it was not reached, then the
// kilometric origins, all on a copy of the state and for diagnostics only.
void ripresa(analisi& a, sorgenti_lette& l) {
  stato t = copia_per_diagnosi(a.s);
  analisi b = per_diagnosi(a, t);
  try {
    if (!l.treno_iniziato && l.linea) {
      sorgente& f = *l.linea;
      f.dirigi_avvisi(&t.diagnostica);
      if (!l.linea_letta) {
        f.riga_seguente();
        riprendi_sorgente_linea(b, f);
      }
      b.fase = fase_lettura::cerca_generale;
      b.c = controlli_treno();
      // Without a grid every row of the train-run source would only repeat
      // the line source's fault.
      if (l.treno && t.griglia_creata()) {
        b.riga_corrente = {l.treno->luogo_campo().file, 0, 0};
        l.treno->dirigi_avvisi(&t.diagnostica);
        riprendi_sorgente_treno(b, *l.treno);
      }
    } else if (l.treno_iniziato && l.treno && !l.treno_letto) {
      sorgente& f = *l.treno;
      f.dirigi_avvisi(&t.diagnostica);
      if (b.fase == fase_lettura::corpo) f.riga_seguente();
      riprendi_sorgente_treno(b, f);
    }
    if (t.griglia_creata()) controlla_progressive(b);
  } catch (const abbandono&) {
  } catch (const guasto&) {
  } catch (const std::bad_alloc&) {
    // Diagnostics only: what was found so far is kept.
  }
  unisci_diagnosi(a.s, t);
}

// The train-run source of a compile that stopped in the line source, loaded
// before the trap deletes it; a source that cannot be read is left out.
void carica_treno_per_ripresa(disco& d, const std::string& nome, sorgenti_lette& l) {
  if (l.treno_iniziato || !d.esiste(nome)) return;
  std::string testo;
  if (!d.leggi(nome, testo).ok) return;
  l.treno.emplace(std::move(testo), nome, nullptr);
}

esito_io leggi_sorgenti(analisi& a, disco& d, const nomi_file& nomi) {
  stato& s = a.s;
  std::string in_lettura = nomi.sorgente_linea();
  sorgenti_lette l;
  esito_io io;
  try {
    leggi_linea(a, d, in_lettura, l);
    in_lettura = nomi.sorgente_treno();
    leggi_treno(a, d, in_lettura, l);
    controlla_progressive(a);
    return {};
  } catch (const abbandono& e) {
    carica_treno_per_ripresa(d, nomi.sorgente_treno(), l);
    io = abbandona_sorgente(s, d, nomi, in_lettura, e, a.riga_corrente);
  } catch (const guasto& g) {
    luogo_del_guasto(a, g.campo ? *g.campo : a.riga_corrente);
    if (!g.nota.empty()) s.diagnostica.nota = g.nota;
    // A failing disk is no mistake of the author's: nothing is read on.
    if (!g.io.ok) return trappola(s, d, nomi, g.io);
    carica_treno_per_ripresa(d, nomi.sorgente_treno(), l);
    io = trappola(s, d, nomi, g.io);
  } catch (const std::bad_alloc&) {
    luogo_del_guasto(a, a.riga_corrente);
    s.diagnostica.memoria_esaurita = true;
    return trappola(s, d, nomi, {});
  }
  if (io.ok) ripresa(a, l);
  return io;
}

}  // namespace

esito_io memorizza_dati(stato& s, disco& d, uscita_piano* piano) {
  const nomi_file nomi{s.nome_linea, s.nome_treno};
  s.tabella_scenario[riga_linea].nome = s.nome_linea;
  s.tabella_scenario[riga_servizio].nome = s.nome_treno;
  azzera_costruzione(s);
  if (!d.esiste(nomi.sorgente_linea())) {
    s.codice_errore = errori::linea_mancante;
    s.diagnostica.luogo = {nomi.sorgente_linea(), 0, 0};
    annota_errore(s);
    return {};
  }

  analisi a{s, {}, piano, std::nullopt, -1};
  esito_io io = leggi_sorgenti(a, d, nomi);
  // However the reading ended, a route length read leaves its grid (and,
  // with the plan asked for, its plan), empty where nothing was written.
  try {
    crea_dovuti(a);
  } catch (const guasto&) {
    luogo_del_guasto(a, a.riga_corrente);
    io = trappola(s, d, nomi, std::move(io));
  } catch (const std::bad_alloc&) {
    s.diagnostica.luogo = a.riga_corrente;
    s.diagnostica.memoria_esaurita = true;
    io = trappola(s, d, nomi, std::move(io));
  }
  return io;
}

}  // namespace scenario
