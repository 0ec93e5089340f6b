// One keyword a row: unlike the scenario sources, whose tests are not
// exclusive, the first keyword of the table that the field contains is the
// row's, so an author's wording ("nome in scheda") cannot trigger two rows.
#include "sources/sorgente_documenti.h"

#include <array>
#include <functional>
#include <span>

#include "sources/parole_chiave.h"

namespace scenario {

namespace {

// The state one row's reader shares: the field reader, the document being filled, the keyword
// field as read and the place where it began, so that row warnings point at the keyword rather
// than at a value.
struct lettura {
  lettore_campi& l;
  sorgente_documenti& d;
  std::string chiave;
  posizione_testo dove;

  void avvisa(posizione_testo p, std::string testo) {
    d.avvisi.push_back({p.riga, p.colonna, std::move(testo)});
  }
};

// Quotes at most 30 characters; a longer text is cut and gets "..." before the closing quote, so a
// 35-character field shows its first 30.
std::string citato(std::string_view t) {
  constexpr size_t massimo = 30;
  std::string r = "\"";
  r += t.substr(0, massimo);
  r += t.size() > massimo ? "...\"" : "\"";
  return r;
}

// One optional leading minus, then at least one decimal digit: "-", "", "+5" and "1.0" all fail.
bool intero_scritto(std::string_view t) {
  if (!t.empty() && t.front() == '-') t.remove_prefix(1);
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

// Reads n numbers of the row. False: the row is dropped (warned), and with
// `finita` the stream cannot go on.
bool numeri(lettura& x, std::span<int32_t> v, bool& finita) {
  // Fills the slots in order; the end of the file stops the whole stream, while a bad value drops
  // only this row.
  for (int32_t& n : v) {
    if (x.l.fine()) {
      x.avvisa(x.dove, "riga " + citato(x.chiave) + " incompleta alla fine del file: ignorata");
      finita = true;
      return false;
    }
    const bool letto = x.l.leggi_numero(larghezza::lungo32, n);
    // The raw field is checked as well as the read itself, so only a field written as plain digits
    // counts as a number.
    if (!letto || !intero_scritto(x.l.campo_grezzo())) {
      const bool vuoto = x.l.campo_grezzo().empty();
      x.avvisa(x.l.inizio_campo(),
               vuoto ? "valore mancante dopo " + citato(x.chiave) + ": riga ignorata"
                     : "valore " + citato(x.l.campo_grezzo()) +
                           " non e' un numero intero: riga ignorata");
      // A number too wide leaves the stream usable: its token was consumed.
      return false;
    }
  }
  return true;
}

// A failed text read is taken as the end of the file: the row is dropped and reading stops.
bool testo(lettura& x, std::string& t, bool& finita) {
  if (!x.l.leggi_testo(t)) {
    x.avvisa(x.dove, "riga " + citato(x.chiave) + " incompleta alla fine del file: ignorata");
    finita = true;
    return false;
  }
  return true;
}

// A single-valued row: a repeat warns, and the later value replaces the earlier one.
void unico(lettura& x, std::optional<std::string>& campo, bool& finita) {
  std::string t;
  if (!testo(x, t, finita)) return;
  if (campo) x.avvisa(x.dove, "riga " + citato(x.chiave) + " ripetuta: vale l'ultima");
  campo = std::move(t);
}

// Slot 0 is the route position; slots 1 to 3 are hours, minutes and seconds, so 23 59 59 passes
// and 24 0 0 is dropped.
bool orario_valido(lettura& x, const std::array<int32_t, 4>& v) {
  if (v[1] >= 0 && v[1] <= 23 && v[2] >= 0 && v[2] <= 59 && v[3] >= 0 && v[3] <= 59) return true;
  x.avvisa(x.dove, "orario " + std::to_string(v[1]) + " " + std::to_string(v[2]) + " " +
                       std::to_string(v[3]) +
                       " non valido (ore 0-23, minuti e secondi 0-59): " + "riga ignorata");
  return false;
}

// One value per route position: a second row for the same position warns, then overwrites both the
// value and its place.
template <typename valore>
void al_posto(lettura& x, std::map<int32_t, al_punto<valore>>& m, int32_t p, valore v) {
  if (m.count(p) != 0)
    x.avvisa(x.dove, "riga " + citato(x.chiave) + " ripetuta per " + std::to_string(p) +
                         " m: vale l'ultima");
  m[p] = {std::move(v), x.dove};
}

void orario_a(lettura& x, std::map<int32_t, al_punto<int32_t>>& m, bool& finita) {
  std::array<int32_t, 4> v{};
  if (!numeri(x, v, finita) || !orario_valido(x, v)) return;
  // Seconds of the day: 1 30 15 gives (1*60+30)*60+15 = 5415.
  al_posto(x, m, v[0], (v[1] * 60 + v[2]) * 60 + v[3]);
}

void nome_a(lettura& x, std::map<int32_t, al_punto<std::string>>& m, bool& finita) {
  // The position comes first, then the text; a good number followed by a failed text still drops
  // the row.
  std::array<int32_t, 1> p{};
  if (!numeri(x, p, finita)) return;
  std::string t;
  if (!testo(x, t, finita)) return;
  al_posto(x, m, p[0], std::move(t));
}

void progressiva(lettura& x, bool& finita) {
  std::array<int32_t, 3> v{};
  // Start, reference and direction; only directions 0 and 1 are kept.
  if (!numeri(x, v, finita)) return;
  if (v[2] != 0 && v[2] != 1) {
    x.avvisa(x.dove, "verso " + std::to_string(v[2]) +
                         " della progressiva non valido (0 cresce, 1 decresce): riga ignorata");
    return;
  }
  x.d.progressive.push_back({v[0], v[1], v[2]});
}

void marcia(lettura& x, bool& finita) {
  std::array<int32_t, 2> v{};
  if (!numeri(x, v, finita)) return;
  // The position comes first, then the speed, kept only within 0 to 9999.
  if (v[1] < 0 || v[1] > 9999) {
    x.avvisa(x.dove, "velocita' di marcia " + std::to_string(v[1]) +
                         " fuori da 0-9999 km/h: riga ignorata");
    return;
  }
  al_posto(x, x.d.velocita_marcia, v[0], v[1]);
}

// A paragraph keeps the author's line breaks; each line loses its leading
// and trailing spaces, and empty lines go.
void paragrafo(lettura& x, bool& finita) {
  std::string t;
  if (!testo(x, t, finita)) return;
  std::string righe;
  size_t da = 0;
  // The <= also handles the piece after the last break. A "\r\n" pair leaves an empty piece
  // between its two characters, and that piece is dropped: "  a \r\nb" becomes "a\nb".
  while (da <= t.size()) {
    size_t a = t.find_first_of("\r\n", da);
    if (a == std::string::npos) a = t.size();
    std::string_view r = std::string_view(t).substr(da, a - da);
    while (!r.empty() && r.front() == ' ') r.remove_prefix(1);
    while (!r.empty() && r.back() == ' ') r.remove_suffix(1);
    if (!r.empty()) {
      if (!righe.empty()) righe += '\n';
      righe += r;
    }
    da = a + 1;
  }
  if (righe.empty()) {
    x.avvisa(x.dove, "paragrafo vuoto: ignorato");
    return;
  }
  x.d.paragrafi.push_back(std::move(righe));
}

// Pairs a keyword with the reader that consumes the rest of its row.
struct parola_chiave {
  std::string_view parola;
  std::function<void(lettura&, bool&)> leggi;
};

// The order decides ties, because the first contained keyword wins: a field holding both "massa"
// and "treno" is read as massa.
const std::array<parola_chiave, 14>& parole() {
  static const std::array<parola_chiave, 14> tabella{{
      {"progressiva", progressiva},
      {"marcia", marcia},
      {"passaggio", [](lettura& x, bool& f) { orario_a(x, x.d.passaggi, f); }},
      {"arrivo", [](lettura& x, bool& f) { orario_a(x, x.d.arrivi, f); }},
      {"scheda", [](lettura& x, bool& f) { nome_a(x, x.d.nomi_scheda, f); }},
      {"modulo", [](lettura& x, bool& f) { nome_a(x, x.d.nomi_modulo, f); }},
      {"paragrafo", paragrafo},
      {"classificazione", [](lettura& x, bool& f) { unico(x, x.d.classificazione, f); }},
      {"rango", [](lettura& x, bool& f) { unico(x, x.d.rango, f); }},
      {"massa", [](lettura& x, bool& f) { unico(x, x.d.massa_bloccata, f); }},
      {"treno", [](lettura& x, bool& f) { unico(x, x.d.numero_treno, f); }},
      {"linea", [](lettura& x, bool& f) { unico(x, x.d.nome_linea, f); }},
      {"autore", [](lettura& x, bool& f) { unico(x, x.d.autore, f); }},
      {"contatto", [](lettura& x, bool& f) { unico(x, x.d.contatto, f); }},
  }};
  return tabella;
}

}  // namespace

sorgente_documenti leggi_documenti(std::string_view testo_sorgente, const std::string& etichetta) {
  sorgente_documenti d;
  lettore_campi l(testo_sorgente, etichetta);
  std::string campo;
  bool ancora = false;
  while (!ancora && l.leggi_testo(campo)) ancora = contiene(campo, "[generale]");
  if (!ancora) {
    d.avvisi.push_back({1, 1, "nessun [generale]: sorgente dei documenti ignorata"});
    return d;
  }
  bool finita = false;
  while (!finita && l.leggi_testo(campo)) {
    // This also skips an empty field, since find_first_not_of returns npos for it.
    if (campo.find_first_not_of(' ') == std::string::npos) continue;
    if (e_commento(campo) || e_intestazione(campo)) continue;
    lettura x{l, d, campo, l.inizio_campo()};
    bool nota = false;
    for (const parola_chiave& p : parole()) {
      if (!contiene(campo, p.parola)) continue;
      // Each reader consumes its own values; the break keeps a row to one keyword.
      p.leggi(x, finita);
      nota = true;
      break;
    }
    // A field that names no keyword is skipped alone; reading goes on with the next field.
    if (!nota) x.avvisa(x.dove, "parola chiave sconosciuta " + citato(campo) + ": ignorata");
  }
  return d;
}

}  // namespace scenario
