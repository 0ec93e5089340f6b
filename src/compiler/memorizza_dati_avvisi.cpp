// The parser's warnings: places where what an author wrote is read as
// something else, or left out. They only append to diagnostica::avvisi, so
// no compiled byte depends on them.
#include <algorithm>
#include <string>

#include "compiler/luogo_cella.h"
#include "compiler/memorizza_dati_interno.h"
#include "compiler/misure_griglia.h"
#include "diagnostica/testo.h"
#include "sources/parole_chiave.h"
#include "sources/testo_1252.h"

namespace scenario::lettura {

namespace {

// Trims only the space character, not tabs, from both ends; a field of nothing but spaces gives an
// empty view. Once a non-space exists, find_last_not_of always finds one too, so the length is
// never negative: "  42 " gives "42".
std::string_view senza_spazi(std::string_view t) {
  const size_t a = t.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

// A field as quoted, cut and made printable: a long line is never copied
// whole, and no control byte of a shared source reaches a terminal.
std::string tra_virgolette(std::string_view t) { return citato(senza_spazi(t)); }

// An optional leading "-" and then only digits, after trimming spaces: "-12" and "7" qualify,
// while "-", "" and "1.5" do not. osserva_chiave uses it to tell a stray value from a misspelt
// keyword.
bool numerico(std::string_view t) {
  t = senza_spazi(t);
  if (!t.empty() && t[0] == '-') t.remove_prefix(1);
  return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
}

// Returns the first header in list order that the field contains, or -1 if there is none. The
// list's order doubles as the order the sections are expected in, so the index is a rank that
// osserva_intestazione can compare.
template <typename elenco>
int indice_intestazione(const elenco& e, std::string_view campo) {
  for (size_t i = 0; i < e.size(); ++i) {
    if (contiene(campo, e[i])) return static_cast<int>(i);
  }
  return -1;
}

// The line source and the train-run source each have their own header list, chosen by c.linea.
int indice_intestazione(const controlli& c, std::string_view campo) {
  return c.linea ? indice_intestazione(intestazioni_linea, campo)
                 : indice_intestazione(intestazioni_treno, campo);
}

// Expects an index already found valid; osserva_intestazione calls it only after ruling out i < 0.
std::string_view nome_intestazione(const controlli& c, int i) {
  return c.linea ? intestazioni_linea[static_cast<size_t>(i)]
                 : intestazioni_treno[static_cast<size_t>(i)];
}

// An unknown header warns, with the nearest name as a fix over the trimmed field, and leaves the
// rank untouched. A known one is compared with the highest rank seen so far in this source.
void osserva_intestazione(analisi& a, const std::string& chiave, const luogo_sorgente& l) {
  controlli& c = a.c;
  const int i = indice_intestazione(c, chiave);
  if (i < 0) {
    std::string t = "intestazione sconosciuta " + tra_virgolette(chiave);
    std::vector<correzione> correzioni;
    if (const std::string_view v = intestazione_piu_vicina(chiave, c.linea); !v.empty()) {
      t += " (forse: " + std::string(v) + ")";
      correzioni.push_back({intervallo_di(l, senza_spazi(chiave).size()), std::string(v)});
    }
    segnala(a, "intestazione-sconosciuta", l, t, {}, std::move(correzioni));
    return;
  }
  // A header repeated or seen after a later one: with rank 2 already seen, a header of rank 1 is
  // out of order, and the message names the rank-2 header.
  if (i <= c.ultima_intestazione) {
    avvisa(a, l,
           "sezione " + std::string(nome_intestazione(c, i)) + " fuori ordine: viene dopo " +
               std::string(nome_intestazione(c, c.ultima_intestazione)));
  } else if (i > c.ultima_intestazione + 1 && c.ultima_intestazione >= 0) {
    // Applies only once a header has been seen, so a source may start at any section. With rank 0
    // seen and rank 2 arriving, only the rank-1 header is named as missing, even when several are
    // skipped.
    avvisa(a, l,
           "manca l'intestazione " + std::string(nome_intestazione(c, c.ultima_intestazione + 1)) +
               " prima di " + std::string(nome_intestazione(c, i)));
  }
  // The max keeps the rank from dropping after an out-of-order header, so later headers are still
  // judged against the furthest section reached.
  c.ultima_intestazione = std::max(c.ultima_intestazione, i);
  // From here on osserva_chiave warns, once per source, about any row that follows.
  if (nome_intestazione(c, i) == "[fine]") c.fine_vista = true;
}

// How the tools show these bytes: each one a Windows-1252 character.
std::string come_1252(std::string_view byte) {
  // Maps each byte on its own through the code page and appends it as UTF-8, so a two-byte UTF-8
  // character shows as two characters.
  std::string r;
  for (const char b : byte) {
    const auto u = static_cast<unsigned char>(b);
    char32_t c = carattere_1252(u);
    // The five bytes the code page leaves undefined stay C1 controls there.
    if (c >= 0x80 && c < 0xA0) c = '?';
    aggiungi_utf8(r, c);
  }
  return r;
}

// "0xNN" of a byte, as the message names it.
std::string byte_0x(unsigned char c) { return "0x" + esadecimale(c).substr(2); }

// The built-in texts' way: an accented vowel as the vowel and an apostrophe.
std::string in_ascii(std::string_view seq) {
  // Matches the whole sequence against a short table and returns the quoted replacement. Anything
  // not in the table gets the generic phrase, which still completes the message's "scrivere ...".
  struct voce {
    std::string_view utf8;
    std::string_view ascii;
  };
  static constexpr voce voci[] = {
      {"\u00C0", "A'"}, {"\u00C8", "E'"}, {"\u00C9", "E'"}, {"\u00CC", "I'"},
      {"\u00D2", "O'"}, {"\u00D9", "U'"}, {"\u00E0", "a'"}, {"\u00E8", "e'"},
      {"\u00E9", "e'"}, {"\u00EC", "i'"}, {"\u00F2", "o'"}, {"\u00F9", "u'"},
      {"\u2019", "'"},  {"\u2018", "'"},  {"\u201C", "\""}, {"\u201D", "\""}};
  for (const voce& v : voci) {
    if (v.utf8 == seq) return std::string("\"").append(v.ascii).append("\"");
  }
  return "solo caratteri ASCII";
}

}  // namespace

// A plain warning with no id, notes or fixes; the lettura flag is passed through unchanged.
void avvisa(analisi& a, const luogo_sorgente& l, std::string testo, bool lettura) {
  avviso w;
  w.luogo = l;
  w.testo = std::move(testo);
  w.lettura = lettura;
  registra_avviso(a.s.diagnostica, std::move(w));
}

// The identified form: an id, related notes and text fixes, with lettura left at its default.
void segnala(analisi& a, std::string_view id, const luogo_sorgente& l, std::string testo,
             std::vector<nota_diagnostico> note, std::vector<correzione> correzioni) {
  avviso w;
  w.luogo = l;
  w.testo = std::move(testo);
  w.id = id;
  w.note = std::move(note);
  w.correzioni = std::move(correzioni);
  registra_avviso(a.s.diagnostica, std::move(w));
}

// The order matters: empty fields are skipped, headers are handled apart and never counted as
// rows, the warning about rows after [fine] fires once, then recognised rows are counted, and only
// unrecognised, uncommented fields go on to warn.
void osserva_chiave(analisi& a, const std::string& chiave, const luogo_sorgente& l) {
  controlli& c = a.c;
  if (senza_spazi(chiave).empty()) return;
  if (e_intestazione(chiave)) {
    osserva_intestazione(a, chiave, l);
    return;
  }
  if (c.fine_vista && !c.avvisato_dopo_fine) {
    c.avvisato_dopo_fine = true;
    avvisa(a, l, "riga dopo [fine]: il file dovrebbe finire con [fine]");
  }
  // The counts are per source section; osserva_mancanti later warns for each required kind still
  // at zero.
  for (const tipo_riga& t : tipi_riga) {
    if (t.sezione == c.sezione && riconosce(chiave, t.quale))
      ++c.contate[static_cast<size_t>(t.quale)];
  }
  if (riconosciuta(chiave, c.sezione) || e_commento(chiave)) return;
  // One warning a line: the values of a dropped row are read as keyword fields too.
  if (l.riga == c.riga_sconosciuta) return;
  c.riga_sconosciuta = l.riga;
  // A field made only of digits is a value left over from the previous row, not a misspelt
  // keyword.
  if (numerico(chiave)) {
    avvisa(a, l,
           "valore in piu' " + tra_virgolette(chiave) + ": letto come parola chiave e ignorato");
    return;
  }
  std::string t = "parola chiave sconosciuta " + tra_virgolette(chiave) + ": riga ignorata";
  std::vector<correzione> correzioni;
  if (const std::string v = piu_vicina(chiave, c.sezione); !v.empty()) {
    t += " (forse: " + v + ")";
    // Remembers where a near miss of the route-length keyword was written; luogo_del_guasto points
    // there when no grid exists.
    if (v == tipo_di(riga::lunghezza).scritta) c.lunghezza_simile = l;
    correzioni.push_back({intervallo_di(l, senza_spazi(chiave).size()), v});
  }
  segnala(a, "riga-ignorata", l, t, {}, std::move(correzioni));
}

// non_letto is a keyword field read at the end with no row processed after it. If it contains
// "[fine]", the source did end properly.
void osserva_fine(analisi& a, const sorgente& f, const std::string* non_letto) {
  // A source without "[generale]" was not read at all: warned already.
  if (a.c.fine_vista || !a.c.generale) return;
  if (non_letto != nullptr && contiene(*non_letto, "[fine]")) {
    a.c.fine_vista = true;
    return;
  }
  std::string t = "il file finisce prima di [fine]";
  // The field is named as an unread row only when it is a keyword the current section knows.
  if (non_letto != nullptr && riconosciuta(*non_letto, a.c.sezione)) {
    t += ": l'ultima riga " + tra_virgolette(*non_letto) + " non e' letta";
  }
  avvisa(a, f.luogo_campo(), t);
}

// Warnings are placed at the [generale] row, or at the start of the file. The line source is
// checked only for curves, and only when genera_linea is non-zero; the train-run source needs
// vehicles, a braked-mass percentage and speed limits.
void osserva_mancanti(analisi& a, const std::string& file) {
  const controlli& c = a.c;
  const auto manca = [&](riga r) { return c.contate[static_cast<size_t>(r)] == 0; };
  const luogo_sorgente l = c.generale.value_or(luogo_sorgente{file, 0, 0});
  if (c.linea) {
    if (a.s.genera_linea != 0 && manca(riga::curva)) {
      avvisa(a, l, "nessuna riga di curva: il tracciato e' tutto rettilineo");
    }
    return;
  }
  if (!c.generale) return;  // the source was not used: warned already
  if (manca(riga::vetture)) avvisa(a, l, "manca \"numero vetture\": il treno ha 0 vetture");
  if (manca(riga::frenata)) avvisa(a, l, "manca \"percentuale massa frenata\": vale 0");
  if (manca(riga::velocita)) avvisa(a, l, "nessun limite di velocita': 0 km/h su tutta la linea");
}

namespace {

// Names the tipo_cella already in a cell for the occupied-cell note; any value not listed reads as
// "un oggetto".
std::string_view nome_oggetto(uint8_t tipo) {
  switch (tipo) {
    case segnale:
      return "un segnale";
    case fine_rallentamento:
      return "la fine di un rallentamento";
    case inizio_rallentamento:
      return "l'inizio di un rallentamento";
    case avviso_rallentamento:
      return "l'avviso di un rallentamento (1200 m prima del suo inizio)";
    case approccio_rallentamento:
      return "una cella d'approccio di un rallentamento";
    case indicatore_velocita:
      return "un indicatore di velocita'";
    case punto_stazione:
      return "il punto di una stazione";
    case punto_valore:
      return "un punto di valore";
    case punto_abbattimento:
      return "un punto di abbattimento";
    case cartello_indicatore:
      return "un cartello indicatore";
    default:
      return "un oggetto";
  }
}

}  // namespace

// Adds a note to the current diagnostic, not a warning of its own. Negative or off-grid indices
// add nothing. The placing row comes from posati, which segna_posato fills; without an entry the
// location's row is 0 and the note omits "posto da questa riga".
void nota_cella_occupata(analisi& a, int32_t i) {
  stato& s = a.s;
  if (i < 0 || !s.nella_griglia(i)) return;
  const auto posato = s.diagnostica.posati.find(i);
  const luogo_sorgente dove =
      posato == s.diagnostica.posati.end() ? luogo_sorgente{} : posato->second;
  // percorso is indexed only after the nella_griglia check above.
  std::string t = "la " + parole_oggetto(i) + " e' gia' occupata da " +
                  std::string(nome_oggetto(s.percorso[static_cast<size_t>(i)].tipo_cella));
  if (dove.riga > 0) t += ", posto da questa riga";
  s.diagnostica.note.push_back({intervallo_di(dove), std::move(t)});
}

// Attached to the route-length row. With ultima_cella 100 the limit is 5000 m, so 4900 m fits
// (4900 + 100 = 5000) and 4901 m does not, matching oltre_griglia with a margin of 100.
void nota_oltre_griglia(analisi& a, int32_t p) {
  stato& s = a.s;
  std::string t = "la griglia finisce a " + std::to_string(metri_oggetto(s.ultima_cella)) +
                  " m: la lunghezza del percorso e' " +
                  std::to_string(s.tabella_scenario[riga_treno].fine) +
                  " m, e una posizione vi sta se posizione + 100 non supera " +
                  std::to_string(int64_t{s.ultima_cella} * metri_cella) + " m";
  (void)p;
  s.diagnostica.note.push_back({intervallo_di(a.luogo_lunghezza), std::move(t)});
}

// Silent until a route length is read; a position equal to the length is not beyond it. The note
// pointing at the length row is added only when that row has a line.
void oltre_fine_percorso(analisi& a, int32_t p, std::string_view cosa, const luogo_sorgente& l) {
  const int32_t lunghezza = a.s.tabella_scenario[riga_treno].fine;
  if (!a.lunghezza_letta || p <= lunghezza) return;
  std::vector<nota_diagnostico> note;
  if (a.luogo_lunghezza.riga > 0) {
    note.push_back({intervallo_di(a.luogo_lunghezza),
                    "il percorso e' lungo " + std::to_string(lunghezza) + " m"});
  }
  segnala(a, "oltre-fine-percorso", l,
          std::string(cosa) + " a " + std::to_string(p) + " m, oltre la fine del percorso (" +
              std::to_string(lunghezza) + " m): e' posto nel margine della griglia",
          std::move(note));
}

// Overlap means starting before the previous curve's end. For example, 1000 m with length 500 ends
// at 1500, so a curve at 1400 warns.
void curva_sovrapposta(analisi& a, int32_t inizio, int32_t lunghezza, const luogo_sorgente& l) {
  controlli& c = a.c;
  if (c.fine_curva && inizio < *c.fine_curva) {
    segnala(a, "curve-sovrapposte", l,
            "curva da " + std::to_string(inizio) + " m prima della fine della precedente (" +
                std::to_string(*c.fine_curva) + " m): il tracciato la segue da dove e' arrivato",
            {{intervallo_di(c.riga_curva), "la curva precedente"}});
  }
  // Summed in 64 bits so that start plus length cannot overflow; it is updated even after a
  // warning, so each curve is checked only against the one before it.
  c.fine_curva = int64_t{inizio} + lunghezza;
  c.riga_curva = a.riga_corrente;
}

// A reversed span warns and is still remembered as the last one, with its end below its start, so
// the next span is compared with that end.
void montagna_sospetta(analisi& a, int32_t inizio, int32_t fine, const luogo_sorgente& l) {
  controlli& c = a.c;
  if (fine < inizio) {
    segnala(a, "montagna-rovesciata", l,
            "tratto di montagna da " + std::to_string(inizio) + " a " + std::to_string(fine) +
                " m: la fine viene prima dell'inizio, e nessuna cella e' segnata");
  } else if (c.fine_montagna && inizio < *c.fine_montagna) {
    segnala(a, "montagne-sovrapposte", l,
            "tratto di montagna da " + std::to_string(inizio) +
                " m prima della fine del precedente (" + std::to_string(*c.fine_montagna) +
                " m): e' memorizzato di tipo 3",
            {{intervallo_di(c.riga_montagna), "il tratto precedente"}});
  }
  c.fine_montagna = fine;
  c.riga_montagna = a.riga_corrente;
}

// With x 60 and v 1500 the warning carries two fixes that swap the fields' texts: "1500" into the
// position and "60" into the speed.
void rallentamento_sospetto(analisi& a, const sorgente& f, int32_t x, int32_t v) {
  // A speed no limit can have where a position could be: x and v swapped.
  if (v > 1277 && x >= 0 && x <= 1277) {
    const luogo_sorgente lx = f.campo(0);
    const luogo_sorgente lv = f.campo(1);
    const std::string sx = std::to_string(x);
    const std::string sv = std::to_string(v);
    segnala(a, "rallentamento-campi-scambiati", lx,
            "rallentamento a " + sx + " m a " + sv +
                " km/h: forse posizione e velocita' sono scambiate (l'ordine e' x, v, l, ...)",
            {}, {{intervallo_di(lx, sx.size()), sv}, {intervallo_di(lv, sv.size()), sx}});
    return;
  }
  // Pairs of position and speed, scanned in stored order, so the last pair at or before x wins.
  // With (0, 100) and (5000, 80), x = 6000 gives 80.
  const std::vector<std::pair<int32_t, int32_t>>& l = a.c.limiti;
  if (l.empty()) return;
  // The limit in force at x: the last row at or before it (the first holds before itself).
  int32_t limite = l.front().second;
  for (const auto& [p, k] : l) {
    if (p <= x) limite = k;
  }
  // A slowdown equal to the limit is accepted; only a faster one warns.
  if (v <= limite) return;
  segnala(a, "rallentamento-oltre-limite", f.campo(1),
          "rallentamento a " + std::to_string(v) + " km/h dove il limite della linea e' " +
              std::to_string(limite) + " km/h");
}

// Applies only when the next field starts on the comment's own line, meaning a comma ended the
// comment early.
void virgola_nel_commento(analisi& a, const luogo_sorgente& commento, const luogo_sorgente& dopo) {
  if (dopo.riga != commento.riga) return;
  // The rest of the line is read as keyword fields: one word for all of it.
  a.c.riga_sconosciuta = dopo.riga;
  segnala(a, "virgola-nel-commento", dopo,
          "virgola in una riga di commento: il commento finisce alla virgola, e il resto della "
          "riga e' letto come parole chiave",
          {{intervallo_di(commento), "il commento comincia qui"}});
}

// ultima is updated even after a warning, so each row is compared with the previous one only; an
// equal position also warns.
void posizione_crescente(analisi& a, std::optional<int32_t>& ultima, int32_t p,
                         std::string_view cosa, const luogo_sorgente& l) {
  if (ultima && p <= *ultima) {
    avvisa(a, l,
           std::string(cosa) + " alla posizione " + std::to_string(p) +
               " m non dopo la precedente (" + std::to_string(*ultima) + " m)");
  }
  ultima = p;
}

// Silent inside the inclusive range; the caller supplies the value actually stored.
void valore_in_campo(analisi& a, int64_t valore, int64_t minimo, int64_t massimo,
                     int64_t memorizzato, std::string_view cosa, const luogo_sorgente& l) {
  if (valore >= minimo && valore <= massimo) return;
  segnala(a, "valore-troncato", l,
          std::string(cosa) + " " + std::to_string(valore) + " fuori da " + std::to_string(minimo) +
              ".." + std::to_string(massimo) + ": memorizzato come " + std::to_string(memorizzato));
}

// Only the first byte above 0x7F in the text is reported, so each text warns at most once.
void testo_ascii(analisi& a, const std::string& t, const sorgente& f) {
  const auto e_alto = [](char c) { return (c & 0x80) != 0; };
  const auto alto = std::find_if(t.begin(), t.end(), e_alto);
  if (alto == t.end()) return;
  const size_t da = static_cast<size_t>(alto - t.begin());
  // The text is the field as written less its quotes, so its first high byte
  // is the field's; the field, line ends and all, tells where it stands.
  const std::string_view grezzo = f.campo_grezzo();
  const auto nel_campo = std::find_if(grezzo.begin(), grezzo.end(), e_alto);
  const luogo_sorgente dove = f.luogo_nel_campo(static_cast<size_t>(nel_campo - grezzo.begin()));
  const std::string_view resto = std::string_view(t).substr(da);
  char32_t u = 0;
  const size_t n = sequenza_utf8(resto, 0, u);
  // A length of 0 means the bytes there do not form a UTF-8 character, so only that single byte is
  // named and shown.
  if (n == 0) {
    avvisa(a, dove,
           "byte " + byte_0x(static_cast<unsigned char>(t[da])) +
               " nel testo: gli strumenti lo mostrano come \"" + come_1252(resto.substr(0, 1)) +
               "\" (Windows-1252); i testi dello scenario predefinito usano solo ASCII");
    return;
  }
  // The whole multi-byte character, shown as the tools would show its separate bytes.
  const std::string_view seq = resto.substr(0, n);
  avvisa(a, dove,
         "carattere UTF-8 \"" + stampabile(seq) +
             "\" nel testo: i file compilati hanno un byte per carattere e gli strumenti lo "
             "mostrano come \"" +
             come_1252(seq) + "\"; scrivere " + in_ascii(seq));
}

}  // namespace scenario::lettura
