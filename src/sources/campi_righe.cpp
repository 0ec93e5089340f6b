/*
 * Holds one constexpr campo_riga table for each row kind and maps each riga to its table. The
 * three progressiva kinds share one table, and so do the three sfondo kinds. descrizione_di pairs
 * a table with its one-line description by enum index. valore_memorizzato turns a field's
 * memorizzazione and stored width into words about how a value is stored. minimo_di, massimo_di
 * and bit_di give the range and bits of a read width. Every span returned points into static
 * storage that lives for the whole program.
 */
#include "sources/campi_righe.h"

#include <array>
#include <cmath>

namespace scenario {

namespace {

using enum memorizzazione;
// Short names for the read widths, used by every table below.
constexpr larghezza L32 = larghezza::lungo32;
constexpr larghezza L16 = larghezza::intero16;
constexpr larghezza L8 = larghezza::byte8;
// The signed 32-bit limits widened to int64_t, the type of minimo and massimo; a field with these
// bounds accepts any 32-bit value.
constexpr int64_t MIN32 = INT32_MIN;
constexpr int64_t MAX32 = INT32_MAX;

// Route length in whole metres, from 0 to 1000000.
constexpr std::array<campo_riga, 1> lunghezza_percorso{{
    {"lunghezza del percorso", "lunghezza", "m", L32, 32, 0, 1000000, metri,
     "la griglia ha una cella ogni 50 m fino alla lunghezza piu' 7000 m"},
}};

// One table for all three progressiva kinds: start and reference must lie on 50 m marks, and
// discendente is only 0 or 1.
constexpr std::array<campo_riga, 3> progressiva{{
    {"inizio", "inizio", "m", L32, 32, MIN32, MAX32, multiplo_50,
     "posizione sul percorso dove comincia il tratto; multiplo di 50"},
    {"riferimento", "riferimento", "m", L32, 32, MIN32, MAX32, multiplo_50,
     "progressiva chilometrica all'inizio del tratto; multiplo di 50"},
    {"discendente", "discendente", "", L32, 32, 0, 1, come_scritto,
     "1: progressiva decrescente lungo il percorso"},
}};

constexpr std::array<campo_riga, 1> sfondo{{
    {"valore", "valore", "", L32, 32, MIN32, MAX32, come_scritto, "memorizzato come scritto"},
}};

constexpr std::array<campo_riga, 2> ripetizione{{
    {"inizio", "inizio", "m", L32, 32, MIN32, MAX32, multiplo_50,
     "inizio della ripetizione segnali; multiplo di 50"},
    {"fine", "fine", "m", L32, 32, MIN32, MAX32, multiplo_50,
     "fine della ripetizione segnali; multiplo di 50; 0: nessun codice"},
}};

// Read in 32 bits but stored in 8: the range -100..155 is exactly what value + 100 fits into
// 0..255. Example: -12 per mille is stored as 88.
constexpr std::array<campo_riga, 2> pendenza{{
    {"posizione", "posizione", "m", L32, 32, MIN32, MAX32, posizione,
     "da questa cella di 50 m vale la pendenza"},
    {"pendenza", "pendenza", "per mille", L32, 8, -100, 155, piu_100,
     "memorizzata in un byte con + 100"},
}};

constexpr std::array<campo_riga, 2> curva{{
    {"inizio", "inizio", "m", L32, 32, MIN32, MAX32, metri,
     "metro del tracciato dove comincia la curva"},
    {"lunghezza", "lunghezza", "m", L32, 32, 0, MAX32, metri,
     "metri di curva; classe e lato sono nella parola chiave"},
}};

// 265 is the largest tipo whose stored form, tipo - 10, still fits a byte: 265 - 10 = 255. Tipo 15
// is stored as 5.
constexpr std::array<campo_riga, 3> montagna{{
    {"inizio", "inizio", "m", L32, 32, MIN32, MAX32, posizione, "prima cella del tratto"},
    {"fine", "fine", "m", L32, 32, MIN32, MAX32, posizione,
     "il tratto finisce prima di questa cella"},
    {"tipo", "tipo", "", L32, 8, 0, 265, tipo_montagna,
     "oltre 10: un segnale ogni 200 m e memorizzato tipo - 10; un byte"},
}};

// Fields follow file order, the s fields first and then the d fields in the same order; each pair
// packs into one 16-bit value. Example: vas 1 and vad 60 give 60 / 5 + 1 x 20 = 32.
constexpr std::array<campo_riga, 9> indicatori{{
    {"posizione", "posizione", "m", L32, 32, MIN32, MAX32, posizione,
     "cella del cartello: R(posizione / 50 + 1)"},
    {"vas", "vas", "km/h", L32, 16, MIN32, MAX32, valore_indicatore,
     "valore1 = vad / 5 + vas x 20"},
    {"vbs", "vbs", "km/h", L32, 16, MIN32, MAX32, valore_indicatore,
     "valore2 = vbd / 5 + vbs x 20"},
    {"vcs", "vcs", "km/h", L32, 16, MIN32, MAX32, valore_indicatore,
     "valore3 = vcd / 5 + vcs x 20"},
    {"strisces", "strisces", "", L32, 16, MIN32, MAX32, cifra_segnale,
     "valore4 = strisces x 10 + strisced"},
    {"vad", "vad", "km/h", L32, 16, MIN32, MAX32, valore_indicatore, "diviso per 5 in valore1"},
    {"vbd", "vbd", "km/h", L32, 16, MIN32, MAX32, valore_indicatore, "diviso per 5 in valore2"},
    {"vcd", "vcd", "km/h", L32, 16, MIN32, MAX32, valore_indicatore, "diviso per 5 in valore3"},
    {"strisced", "strisced", "", L32, 16, 0, 9, cifra_segnale, "cifra delle unita' di valore4"},
}};

// bit_memoria 0 marks a text field, whose characters are stored one byte each.
constexpr std::array<campo_riga, 2> cartello{{
    {"posizione", "posizione", "m", L32, 32, MIN32, MAX32, posizione,
     "cella del cartello: R(posizione / 50 + 1)"},
    {"testo", "testo", "", L32, 0, 0, 65535, testo,
     "riga della tabella dall'80 in giu'; un byte per carattere, senza virgole"},
}};

constexpr std::array<campo_riga, 1> frenata{{
    {"percentuale", "percentuale", "%", L32, 32, MIN32, MAX32, come_scritto,
     "percentuale di massa frenata del treno"},
}};

constexpr std::array<campo_riga, 1> vetture{{
    {"numero", "vetture", "", L32, 32, MIN32, MAX32, come_scritto, "numero di vetture del treno"},
}};

// 1277 is the largest limit whose rounded fifth fits a byte: 1277 / 5 = 255.4 rounds to 255, while
// 1278 / 5 = 255.6 would round to 256.
constexpr std::array<campo_riga, 2> velocita{{
    {"posizione", "posizione", "m", L32, 32, MIN32, MAX32, posizione,
     "da questa cella di 50 m vale il limite"},
    {"limite", "limite", "km/h", L32, 8, 0, 1277, diviso_5,
     "memorizzato diviso per 5 e arrotondato, in un byte"},
}};

constexpr std::array<campo_riga, 2> aderenza{{
    {"posizione", "posizione", "m", L32, 32, MIN32, MAX32, posizione,
     "da questa cella di 50 m vale l'aderenza"},
    {"aderenza", "aderenza", "", L32, 8, 0, 255, come_scritto, "un byte"},
}};

// All three parts are read as 16-bit values, with the ranges of a time of day.
constexpr std::array<campo_riga, 3> orologio{{
    {"ore", "ore", "h", L16, 16, 0, 23, come_scritto, "ora di partenza dello scenario"},
    {"minuti", "minuti", "min", L16, 16, 0, 59, come_scritto, "minuti dell'ora di partenza"},
    {"secondi", "secondi", "s", L16, 16, 0, 59, come_scritto, "secondi dell'ora di partenza"},
}};

constexpr std::array<campo_riga, 1> sabbia{{
    {"quantita", "sabbia", "", L16, 16, INT16_MIN, INT16_MAX, come_scritto, "quantita' di sabbia"},
}};

// Eleven fields read in file order but packed across four values; dx is limited to 0..2. Example:
// rapp 1, sx 2, dx 1 give valore4 = 1 x 10 + 2 x 3 + 1 = 17.
constexpr std::array<campo_riga, 11> segnale{{
    {"posizione", "posizione", "m", L32, 32, 325, MAX32, posizione,
     "cella del segnale: R(posizione / 50 + 1); marche a 100, 200, 300, 400 m prima"},
    {"sx", "sx", "", L32, 16, MIN32, MAX32, cifra_segnale,
     "valore4 = rapp x 10 + sx x 3 + dx; 2: con tempo"},
    {"s1", "s1", "", L32, 16, MIN32, MAX32, cifra_segnale, "valore1 = s1 x 10 + d1"},
    {"s2", "s2", "", L32, 16, MIN32, MAX32, cifra_segnale, "valore2 = s2 x 10 + d2"},
    {"s3", "s3", "", L32, 16, MIN32, MAX32, cifra_segnale, "valore3 = s3 x 10 + d3"},
    {"rapp", "rapp", "", L32, 16, MIN32, MAX32, cifra_segnale,
     "decine di valore4 = rapp x 10 + sx x 3 + dx"},
    {"dx", "dx", "", L32, 16, 0, 2, cifra_segnale, "valore4 = rapp x 10 + sx x 3 + dx"},
    {"d1", "d1", "", L32, 16, 0, 9, cifra_segnale, "cifra delle unita' di valore1"},
    {"d2", "d2", "", L32, 16, 0, 9, cifra_segnale, "cifra delle unita' di valore2"},
    {"d3", "d3", "", L32, 16, 0, 9, cifra_segnale, "cifra delle unita' di valore3"},
    {"tempo", "tempo", "s", L32, 8, 0, 255, come_scritto,
     "solo con sx 2; da 1 a 100 diventa 101; un byte"},
}};

// Here nome keeps the letters written in the row (x, v, l), while breve spells them out for the
// inlay hints.
constexpr std::array<campo_riga, 6> rallentamento{{
    {"x", "posizione", "m", L32, 32, MIN32, MAX32, posizione,
     "cella d'inizio R(x / 50) + 1; oltre 1500 m avviso 1200 m prima"},
    {"v", "velocita", "km/h", L32, 16, INT16_MIN, INT16_MAX, come_scritto,
     "velocita' del rallentamento in valore1"},
    {"l", "lunghezza", "m", L32, 32, 0, MAX32, metri, "la fine e' nella cella di x + l"},
    {"f_tt", "f_tt", "", L32, 16, INT16_MIN, INT16_MAX, come_scritto,
     "valore3 delle celle d'inizio e di fine"},
    {"f_ta", "f_ta", "", L32, 32, MIN32, MAX32, come_scritto,
     "non 0: quattro celle d'approccio prima dell'avviso"},
    {"d_v", "d_v", "", L32, 16, INT16_MIN, INT16_MAX, come_scritto,
     "non 0: valore2 delle celle del rallentamento"},
}};

constexpr std::array<campo_riga, 2> abbattimento{{
    {"posizione", "posizione", "m", L32, 32, MIN32, MAX32, posizione,
     "cella R(posizione / 50), senza il + 1 degli oggetti"},
    {"valore", "valore", "", L32, 16, MIN32, 32767, come_scritto,
     "1 o piu': punto di valore; 0 o meno: taglio dei codici"},
}};

// Seventeen fields with mixed read widths, the name last. The three orario parts combine into
// seconds: 8, 15, 30 give (8 x 60 + 15) x 60 + 30 = 29730.
constexpr std::array<campo_riga, 17> stazione{{
    {"posizione", "posizione", "m", L32, 32, 0, MAX32, multiplo_50,
     "punto della stazione; multiplo di 50"},
    {"tipo", "tipo", "", L8, 8, 0, 255, come_scritto,
     "5 e 6: area fino a 150 m dopo; 7 e 8: area da entrambi i lati; da 25: senza punto"},
    {"lunghezza area", "area", "m", L32, 32, MIN32, MAX32, metri,
     "lunghezza dell'area; multiplo di 100"},
    {"dato 1", "dato1", "", L8, 8, 0, 255, come_scritto, "un byte"},
    {"dato 2", "dato2", "", L8, 8, 0, 255, come_scritto,
     "0 se l'area e' sotto 600 m e nella prima stazione"},
    {"dato 3", "dato3", "", L8, 8, 0, 255, come_scritto,
     "non 0: area 50 m piu' lunga (tipi diversi da 5 a 8)"},
    {"dato 4", "dato4", "", L16, 16, INT16_MIN, INT16_MAX, come_scritto, "16 bit"},
    {"dato 5", "dato5", "", L16, 16, INT16_MIN, INT16_MAX, come_scritto, "16 bit"},
    {"dato 6", "dato6", "", L8, 8, 0, 255, come_scritto, "un byte"},
    {"dato 7", "dato7", "", L16, 16, INT16_MIN, INT16_MAX, come_scritto, "16 bit"},
    {"dato 8", "dato8", "", L16, 16, INT16_MIN, INT16_MAX, come_scritto, "16 bit"},
    {"dato 9", "dato9", "", L16, 16, INT16_MIN, INT16_MAX, come_scritto, "16 bit"},
    {"fermata", "fermata", "", L8, 8, 0, 255, come_scritto, "0: il treno passa senza fermarsi"},
    {"ore", "ore", "h", L32, 32, 0, 23, parte_orario,
     "orario = (ore x 60 + minuti) x 60 + secondi"},
    {"minuti", "minuti", "min", L32, 32, 0, 59, parte_orario, "0 0 0: nessun orario"},
    {"secondi", "secondi", "s", L32, 32, 0, 59, parte_orario, "secondi dell'orario"},
    {"nome", "nome", "", L32, 0, 0, 65535, testo, "un byte per carattere, senza virgole"},
}};

// Indexed by riga, in the order of its enum.
constexpr std::array<std::string_view, tipi_riga.size()> cose{{
    "lunghezza del percorso in metri (obbligatoria)",
    "tratto chilometrico tre: dove comincia e il suo riferimento",
    "tratto chilometrico due: dove comincia e il suo riferimento",
    "tratto chilometrico uno: dove comincia e il suo riferimento",
    "sfondo uno",
    "sfondo due",
    "sfondo tre",
    "ripetizione dei segnali in cabina (4 o 9 codici)",
    "pendenza da una posizione in poi",
    "curva (classe 1..6 nella parola chiave; s: a sinistra)",
    "tratto di terreno (galleria) da una posizione a un'altra",
    "cartello indicatore di velocita'",
    "cartello con il suo testo",
    "percentuale di massa frenata del treno",
    "numero di vetture del treno",
    "limite di velocita' da una posizione in poi",
    "aderenza da una posizione in poi",
    "ora di partenza dello scenario",
    "quantita' di sabbia",
    "segnale",
    "rallentamento",
    "punto codice (abbattimento)",
    "stazione dell'orario",
}};

}  // namespace

// A value outside the enum falls through every case to an empty span, and campo_di then finds no
// field for it.
std::span<const campo_riga> campi_di(riga r) {
  switch (r) {
    case riga::lunghezza:
      return lunghezza_percorso;
    case riga::progressiva_tre:
    case riga::progressiva_due:
    case riga::progressiva_uno:
      return progressiva;
    case riga::sfondo_uno:
    case riga::sfondo_due:
    case riga::sfondo_tre:
      return sfondo;
    case riga::ripetizione:
      return ripetizione;
    case riga::pendenza:
      return pendenza;
    case riga::curva:
      return curva;
    case riga::montagna:
      return montagna;
    case riga::indicatori:
      return indicatori;
    case riga::cartello:
      return cartello;
    case riga::frenata:
      return frenata;
    case riga::vetture:
      return vetture;
    case riga::velocita:
      return velocita;
    case riga::aderenza:
      return aderenza;
    case riga::orologio:
      return orologio;
    case riga::sabbia:
      return sabbia;
    case riga::segnale:
      return segnale;
    case riga::rallentamento:
      return rallentamento;
    case riga::abbattimento:
      return abbattimento;
    case riga::stazione:
      return stazione;
  }
  return {};
}

// The field is returned by value. k is 0-based after the keyword, so for stazione k 16 is the name
// and k 17 gives none.
std::optional<campo_riga> campo_di(riga r, size_t k) {
  const std::span<const campo_riga> c = campi_di(r);
  if (k >= c.size()) return std::nullopt;
  return c[k];
}

// The bounds check turns a riga value beyond the description list into an empty description; the
// field span still comes from campi_di.
descrizione_riga descrizione_di(riga r) {
  const size_t i = static_cast<size_t>(r);
  return {i < cose.size() ? cose[i] : std::string_view(), campi_di(r)};
}

// A free position and one that must sit on a 50 m mark both count, so an editor shows km and cell
// for either.
bool e_posizione(const campo_riga& c) {
  return c.come == memorizzazione::posizione || c.come == memorizzazione::multiplo_50;
}

// The text is chosen by the field's memorizzazione. Only the one-byte kinds and the fifth of a
// speed get an actual stored number; the packed kinds describe their packing in words.
std::string valore_memorizzato(const campo_riga& c, int64_t v) {
  // Wraps x into 0..255 as an 8-bit store would, keeping the remainder non-negative: -1 gives 255
  // and 300 gives 44.
  const auto byte = [](int64_t x) { return std::to_string(((x % 256) + 256) % 256); };
  switch (c.come) {
    case memorizzazione::diviso_5:
      // Since v is whole, v / 5 never ends in .5, so nearbyint in the default rounding mode rounds
      // to the nearest: 63 gives 12.6, stored as 13.
      return std::to_string(static_cast<int64_t>(std::nearbyint(static_cast<double>(v) / 5.0))) +
             " (diviso per 5, arrotondato)";
    case memorizzazione::piu_100:
      // Example: -12 gives 88; 160 gives 260, which wraps to 4.
      return byte(v + 100) + " (+ 100, in un byte)";
    case memorizzazione::tipo_montagna:
      // Types up to 10 are stored as written, so the text is empty.
      return v > 10 ? byte(v - 10) + " (tipo - 10, in un byte)" : std::string();
    case memorizzazione::cifra_segnale:
      // A digit above 9 carries into the neighbouring digit of the packed s x 10 + d value.
      return "cifra di s x 10 + d" + std::string(v > 9 ? ": oltre 9 invade la cifra vicina" : "");
    case memorizzazione::valore_indicatore:
      return "parte di vd / 5 + vs x 20, in 16 bit";
    case memorizzazione::parte_orario:
      return "parte di (ore x 60 + minuti) x 60 + secondi";
    case memorizzazione::multiplo_50:
      // Example: 125 gives the error text and 150 gives nothing; -25 errs too, since its remainder
      // is -25.
      return v % 50 != 0 ? "non e' un multiplo di 50: errore" : std::string();
    case memorizzazione::come_scritto:
      // Only one-byte fields outside 0..255 get a text: dato 1 at 300 reads "44 (in un byte)".
      // Wider fields return empty here.
      return c.bit_memoria == 8 && (v < 0 || v > 255) ? byte(v) + " (in un byte)" : std::string();
    case memorizzazione::posizione:
    case memorizzazione::metri:
    case memorizzazione::testo:
      // These are used whole or as text bytes, so there is nothing to add.
      return {};
  }
  return {};
}

// byte8 is unsigned, hence 0; the 16- and 32-bit widths are signed.
int64_t minimo_di(larghezza w) {
  switch (w) {
    case larghezza::byte8:
      return 0;
    case larghezza::intero16:
      return INT16_MIN;
    case larghezza::lungo32:
      return INT32_MIN;
  }
  // Reached only for a value outside the enum, as in massimo_di and bit_di.
  return 0;
}

int64_t massimo_di(larghezza w) {
  switch (w) {
    case larghezza::byte8:
      return 255;
    case larghezza::intero16:
      return INT16_MAX;
    case larghezza::lungo32:
      return INT32_MAX;
  }
  return 0;
}

int bit_di(larghezza w) {
  switch (w) {
    case larghezza::byte8:
      return 8;
    case larghezza::intero16:
      return 16;
    case larghezza::lungo32:
      return 32;
  }
  return 0;
}

}  // namespace scenario
