/*
 * Describes the fields of every row kind as constexpr arrays of `campo_riga`, built by the helpers
 * `pos`, `num`, `txt` and `cifra`. The arrays are gathered into `descrizioni`, one per `riga` in
 * enum order, which `descrizione_di` indexes. `nome_larghezza` names a stored width, and
 * `valore_memorizzato` turns a written value into the note of how its field's `memorizzazione`
 * stores it. The ranges are chosen so that each special storage fills exactly its byte.
 */
#include "lsp/catalogo_campi.h"

#include <array>
#include <cmath>

namespace scenario {

namespace {

using L = larghezza;
using M = memorizzazione;

// A position in metres, 32-bit, from 0 to 1000000, stored as written. It is the only helper that
// sets the final flag, so that flag marks exactly the position fields.
constexpr campo_riga pos(std::string_view nome, std::string_view breve = "posizione") {
  return {nome, breve, "m", L::lungo32, false, 0, 1000000, M::come_scritto, true};
}
// Bounds are left empty unless given. The width defaults to 32 bits and the storage to as written.
constexpr campo_riga num(std::string_view nome, std::string_view breve, std::string_view unita,
                         L w = L::lungo32, std::optional<int64_t> minimo = std::nullopt,
                         std::optional<int64_t> massimo = std::nullopt, M come = M::come_scritto) {
  return {nome, breve, unita, w, false, minimo, massimo, come, false};
}
// A text field, with 0 to 65535 given as its bounds and stored as text.
constexpr campo_riga txt(std::string_view nome, std::string_view breve) {
  return {nome, breve, "", L::lungo32, true, 0, 65535, M::testo, false};
}

constexpr std::array campi_lunghezza{
    num("lunghezza del percorso", "lunghezza", "m", L::lungo32, 0, 1000000)};
// Shared by all three kilometre-section rows; the third field takes only 0 or 1.
constexpr std::array campi_progressiva{
    pos("inizio del tratto chilometrico (multiplo di 50)", "inizio"),
    num("valore chilometrico di riferimento (multiplo di 50)", "riferimento", "m"),
    num("tratto discendente (1) o crescente (0); con 1 il riferimento memorizzato e' "
        "aumentato di 100",
        "discendente", "", L::lungo32, 0, 1)};
constexpr std::array campi_sfondo{num("valore dello sfondo", "valore", "")};
constexpr std::array campi_ripetizione{pos("inizio della ripetizione (multiplo di 50)", "inizio"),
                                       pos("fine della ripetizione (multiplo di 50; 0: nessun "
                                           "codice)",
                                           "fine")};
// A gradient is stored plus 100 in a byte, so -100 becomes 0 and 155 becomes 255. The range fills
// the byte exactly.
constexpr std::array campi_pendenza{
    pos("da questa posizione vale la pendenza"),
    num("pendenza", "pendenza", "per mille", L::lungo32, -100, 155, M::piu_100)};
constexpr std::array campi_curva{pos("inizio della curva", "inizio"),
                                 num("lunghezza della curva", "lunghezza", "m", L::lungo32, 0)};
// A type is stored minus 10 in a byte, so the top of 265 becomes 255, and 11 becomes 1.
constexpr std::array campi_montagna{
    pos("inizio della galleria", "inizio"), pos("fine della galleria", "fine"),
    num("tipo (oltre 10: segnalini ogni 200 m)", "tipo", "", L::lungo32, 0, 265, M::meno_10)};
constexpr std::array campi_indicatori{
    pos("posizione del cartello indicatore"),     num("velocita' A a sinistra", "vas", "km/h"),
    num("velocita' B a sinistra", "vbs", "km/h"), num("velocita' C a sinistra", "vcs", "km/h"),
    num("strisce a sinistra", "strisce", ""),     num("velocita' A a destra", "vad", "km/h"),
    num("velocita' B a destra", "vbd", "km/h"),   num("velocita' C a destra", "vcd", "km/h"),
    num("strisce a destra", "strisce", "")};
constexpr std::array campi_cartello{pos("posizione del cartello"),
                                    txt("testo del cartello (senza virgole)", "testo")};
constexpr std::array campi_frenata{num("percentuale di massa frenata", "percentuale", "%")};
constexpr std::array campi_vetture{num("numero di vetture", "vetture", "")};
// A limit is stored divided by 5, so 1277 gives 255.4, rounded to 255, the largest byte.
constexpr std::array campi_velocita{
    pos("da questa posizione vale il limite"),
    num("limite di velocita'", "limite", "km/h", L::lungo32, 0, 1277, M::diviso_5)};
// Adhesion is kept in one byte, 0 to 255.
constexpr std::array campi_aderenza{
    pos("da questa posizione vale l'aderenza"),
    num("aderenza", "aderenza", "", L::lungo32, 0, 255, M::un_byte)};
// The start clock's three parts are 16-bit values bounded as a time of day, so 24 hours is out of
// range here.
constexpr std::array campi_orologio{num("ore", "ore", "h", L::intero16, 0, 23),
                                    num("minuti", "minuti", "min", L::intero16, 0, 59),
                                    num("secondi", "secondi", "s", L::intero16, 0, 59)};
constexpr std::array campi_sabbia{
    num("quantita' di sabbia", "sabbia", "", L::intero16, -32768, 32767)};
// A signal digit from 0 to 9, stored combined with its neighbour as tens and units.
constexpr campo_riga cifra(std::string_view nome, std::string_view breve) {
  return num(nome, breve, "", L::lungo32, 0, 9, M::cifra_segnale);
}
// The eleven signal fields are the position, then four digits on each side with a ratio between
// them, and the time last.
constexpr std::array campi_segnale{pos("posizione del segnale (almeno 325 m)"),
                                   cifra("aspetto sinistro", "sx"),
                                   cifra("cifra sinistra 1", "s1"),
                                   cifra("cifra sinistra 2", "s2"),
                                   cifra("cifra sinistra 3", "s3"),
                                   num("rapporto", "rapp", ""),
                                   cifra("aspetto destro", "dx"),
                                   cifra("cifra destra 1", "d1"),
                                   cifra("cifra destra 2", "d2"),
                                   cifra("cifra destra 3", "d3"),
                                   num("tempo (con sx = 2; da 1 a 100 diventa 101)", "tempo", "s",
                                       L::lungo32, 0, 255, M::un_byte)};
constexpr std::array campi_rallentamento{
    pos("inizio del rallentamento", "x"),
    num("velocita' del rallentamento", "v", "km/h", L::lungo32, 0, 1277),
    num("lunghezza del rallentamento", "l", "m", L::lungo32, 0),
    num("indicazione f_tt", "f_tt", ""),
    num("punti di avvicinamento (non 0: quattro celle)", "f_ta", ""),
    num("indicazione d_v", "d_v", "")};
// The lower bound is the least 32-bit value, written as long long.
constexpr std::array campi_abbattimento{
    pos("posizione del punto codice"),
    num("valore (0 o meno: taglio del codice)", "valore", "", L::lungo32, -2147483648LL, 32767)};
// The station row has seventeen fields: position, type, length, nine data values, stop flag, three
// time parts and the name.
constexpr std::array campi_stazione{
    pos("posizione della stazione (multiplo di 50)"),
    num("tipo di stazione", "tipo", "", L::byte8, 0, 255),
    num("lunghezza dell'area (multiplo di 100)", "lunghezza", "m", L::lungo32, 0),
    num("dato 1", "dato1", "", L::byte8, 0, 255),
    num("dato 2 (0 sotto i 600 m e alla prima stazione)", "dato2", "", L::byte8, 0, 255),
    num("dato 3 (non 0: area piu' lunga di 50 m)", "dato3", "", L::byte8, 0, 255),
    num("dato 4", "dato4", "", L::intero16, -32768, 32767),
    num("dato 5", "dato5", "", L::intero16, -32768, 32767),
    num("dato 6", "dato6", "", L::byte8, 0, 255),
    num("dato 7", "dato7", "", L::intero16, -32768, 32767),
    num("dato 8", "dato8", "", L::intero16, -32768, 32767),
    num("dato 9", "dato9", "", L::intero16, -32768, 32767),
    num("fermata (0: transito senza fermata in orario)", "fermata", "", L::byte8, 0, 255),
    num("ora dell'orario", "ora", "h", L::lungo32, 0, 23),
    num("minuto dell'orario", "minuto", "min", L::lungo32, 0, 59),
    num("secondo dell'orario", "secondo", "s", L::lungo32, 0, 59),
    txt("nome della stazione (senza virgole)", "nome")};

// Indexed by riga, in the order of its enum.
constexpr std::array<descrizione_riga, tipi_riga.size()> descrizioni{{
    {"lunghezza del percorso in metri (obbligatoria)", campi_lunghezza},
    {"tratto chilometrico tre: dove comincia e il suo riferimento", campi_progressiva},
    {"tratto chilometrico due: dove comincia e il suo riferimento", campi_progressiva},
    {"tratto chilometrico uno: dove comincia e il suo riferimento", campi_progressiva},
    {"sfondo uno", campi_sfondo},
    {"sfondo due", campi_sfondo},
    {"sfondo tre", campi_sfondo},
    {"ripetizione dei segnali in cabina (4 o 9 codici)", campi_ripetizione},
    {"pendenza da una posizione in poi", campi_pendenza},
    {"curva (classe 1..6 nella parola chiave; s: a sinistra)", campi_curva},
    {"galleria da una posizione a un'altra", campi_montagna},
    {"cartello indicatore di velocita'", campi_indicatori},
    {"cartello indicatore con il suo testo", campi_cartello},
    {"percentuale di massa frenata del treno", campi_frenata},
    {"numero di vetture del treno", campi_vetture},
    {"limite di velocita' da una posizione in poi", campi_velocita},
    {"aderenza da una posizione in poi", campi_aderenza},
    {"ora di partenza dello scenario", campi_orologio},
    {"quantita' di sabbia", campi_sabbia},
    {"segnale", campi_segnale},
    {"rallentamento", campi_rallentamento},
    {"punto codice (abbattimento)", campi_abbattimento},
    {"stazione dell'orario", campi_stazione},
}};

}  // namespace

// The index is the enum's underlying value, so it relies on `descrizioni` keeping the enum's
// order.
const descrizione_riga& descrizione_di(riga r) { return descrizioni[static_cast<size_t>(r)]; }

std::string_view nome_larghezza(larghezza w) {
  switch (w) {
    case larghezza::byte8:
      return "8 bit";
    case larghezza::intero16:
      return "16 bit";
    case larghezza::lungo32:
      return "32 bit";
  }
  // Reached only for a value outside the three enumerators, and then reports 32 bits.
  return "32 bit";
}

std::string valore_memorizzato(const campo_riga& c, int64_t v) {
  // Wraps any value into 0..255, negatives included: -1 gives 255, and 300 gives 44.
  const auto byte = [](int64_t x) { return std::to_string(((x % 256) + 256) % 256); };
  switch (c.come) {
    case memorizzazione::diviso_5:
      // An integer divided by 5 never ends in .5, so this is plain nearest rounding: 97 gives
      // 19.4, so 19, and 98 gives 19.6, so 20.
      return std::to_string(static_cast<int64_t>(std::nearbyint(static_cast<double>(v) / 5.0))) +
             " (diviso per 5, arrotondato)";
    case memorizzazione::piu_100:
      // For example, -3 is shown as 97 and 160 as 4, since 260 wraps past the byte.
      return byte(v + 100) + " (+ 100, in un byte)";
    case memorizzazione::meno_10:
      // Types up to 10 get no note; type 11 is shown as 1.
      return v > 10 ? byte(v - 10) + " (tipo - 10, in un byte)" : std::string();
    case memorizzazione::cifra_segnale:
      // Above 9 the tens spill over: a left digit of 12 with a right digit of 3 makes 123, not two
      // digits.
      return "cifra di s x 10 + d" + std::string(v > 9 ? ": oltre 9 invade la cifra vicina" : "");
    case memorizzazione::un_byte:
      // Values from 0 to 255 get no note; 256 is shown as 0 and -1 as 255.
      return v < 0 || v > 255 ? byte(v) + " (in un byte)" : std::string();
    case memorizzazione::come_scritto:
    case memorizzazione::testo:
      // These storages keep the value as it is, so there is nothing to explain and the note is
      // empty.
      return {};
  }
  return {};
}

}  // namespace scenario
