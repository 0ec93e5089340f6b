// The reading resumed after a fault. The compile itself stops a source at its
// first fault; to report every mistake of a run, the parser then reads on, on
// a copy of the state, from the line after the faulty row, as a compiler
// recovers at the next statement. What it finds joins the diagnostics; the
// copy is dropped, so no compiled byte and no code in the register changes.
#include <algorithm>
#include <new>
#include <utility>

#include "compiler/errori.h"
#include "compiler/memorizza_dati_interno.h"

namespace scenario::lettura {

stato copia_per_diagnosi(stato& s) {
  // The plan is not copied: the copy only counts its metres.
  scenario::tracciato piano = std::move(s.tracciato);
  stato t = s;
  s.tracciato = std::move(piano);
  t.tracciato.libera();
  if (s.tracciato.allocato()) t.tracciato.crea(s.tracciato.fine(), false);
  t.trattieni_tracciato = false;
  t.codice_errore = 0;
  t.posizione_errore = 0;
  t.diagnostica.errori.clear();
  t.diagnostica.avvisi.clear();
  t.diagnostica.diagnostici.clear();
  t.diagnostica.luogo = {};
  t.diagnostica.conflitto.reset();
  t.diagnostica.nota.clear();
  return t;
}

void unisci_diagnosi(stato& s, stato& t) {
  diagnostica& d = s.diagnostica;
  for (errore_incontrato& e : t.diagnostica.errori) {
    // A fault met again where the compile's own reading stopped is one.
    if (!d.errori.empty() && d.errori.back().codice == e.codice &&
        d.errori.back().luogo == e.luogo) {
      continue;
    }
    d.errori.push_back(std::move(e));
  }
  // Kept within the limits already: the copy counted on from the real counts.
  for (avviso& w : t.diagnostica.avvisi) d.avvisi.push_back(std::move(w));
  for (diagnostico& x : t.diagnostica.diagnostici) d.diagnostici.push_back(std::move(x));
  d.tenuti = t.diagnostica.tenuti;
  d.non_tenuti = t.diagnostica.non_tenuti;
  t.diagnostica.errori.clear();
  t.diagnostica.avvisi.clear();
  t.diagnostica.diagnostici.clear();
}

bool registra_in_ripresa(analisi& b, int32_t codice, std::optional<int32_t> posizione,
                         const luogo_sorgente& luogo) {
  stato& t = b.s;
  // Without a grid every placement fails: the error that left none is
  // reported already, and these would only repeat it.
  const bool da_griglia = codice == errori::oltre_la_griglia || codice == errori::fuori_griglia ||
                          codice == errori::lettura;
  // One row beyond the grid says the grid is short; the rows after it would
  // only say it again.
  if (codice == errori::oltre_la_griglia && b.quindici_detto) {
    t.codice_errore = 0;
    t.diagnostica.nota.clear();
    t.diagnostica.note.clear();
    return true;
  }
  if (codice == errori::oltre_la_griglia) b.quindici_detto = true;
  if (!t.griglia_creata() && da_griglia) {
    t.codice_errore = 0;
    t.diagnostica.nota.clear();
    t.diagnostica.note.clear();
    return false;
  }
  t.codice_errore = codice;
  if (posizione) t.posizione_errore = *posizione;
  t.diagnostica.luogo = luogo;
  annota_errore(t);
  t.codice_errore = 0;
  return true;
}

void con_ripresa(analisi& b, sorgente& f, const std::function<void()>& passo) {
  for (;;) {
    const size_t prima = f.avanzamento();
    try {
      passo();
      return;
    } catch (const abbandono& e) {
      const std::optional<int32_t> p =
          e.con_posizione ? std::optional<int32_t>(e.posizione) : std::nullopt;
      if (!registra_in_ripresa(b, e.codice, p, b.riga_corrente)) return;
    } catch (const guasto& g) {
      // A field too wide for its width is the field's own fault, grid or not.
      if (g.campo) {
        b.s.codice_errore = errori::lettura;
        b.s.diagnostica.luogo = *g.campo;
        b.s.diagnostica.nota = g.nota;
        annota_errore(b.s);
        b.s.codice_errore = 0;
      } else {
        b.s.diagnostica.nota = g.nota;
        if (!registra_in_ripresa(b, errori::lettura, std::nullopt, b.riga_corrente)) return;
      }
    }
    if (f.fine()) return;
    f.riga_seguente();
    // A step that fails where it stands would fail there again.
    if (f.avanzamento() == prima) return;
  }
}

bool quindici_gia_detto(const stato& s) {
  const std::vector<errore_incontrato>& v = s.diagnostica.errori;
  return std::any_of(v.begin(), v.end(), [](const errore_incontrato& e) {
    return e.codice == errori::oltre_la_griglia;
  });
}

analisi per_diagnosi(const analisi& a, stato& t) {
  const bool quindici = quindici_gia_detto(a.s);
  return analisi{t,
                 a.w,
                 nullptr,
                 a.lunghezza_dovuta,
                 -1,
                 a.riga_corrente,
                 a.progressive,
                 a.c,
                 a.lunghezza_letta,
                 a.luogo_lunghezza,
                 a.fase,
                 true,
                 quindici};
}

void resto_del_corpo(analisi& a, sorgente& f, std::span<const gestore> gestori) {
  stato t = copia_per_diagnosi(a.s);
  analisi b = per_diagnosi(a, t);
  f.dirigi_avvisi(&t.diagnostica);
  f.riga_seguente();
  try {
    con_ripresa(b, f, [&] { leggi_corpo(b, f, gestori); });
  } catch (const std::bad_alloc&) {
    // Diagnostics only: what was found so far is kept.
  }
  f.dirigi_avvisi(&a.s.diagnostica);
  unisci_diagnosi(a.s, t);
  a.c = b.c;
}

}  // namespace scenario::lettura
