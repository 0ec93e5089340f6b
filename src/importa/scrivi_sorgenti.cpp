/*
 * Builds the two source texts of an imported line as plain strings: the line source (general data,
 * curves, gradients, tunnels, speed boards, signs) and the train-run source (cars, braking, clock,
 * speed limits, stations, signals). Each row goes through a `righe` accumulator in call order, and
 * numbers are right-aligned to fixed widths by `num`. Both texts open with the caller's comment as
 * a "- " row and end with "[fine]", and the sections are written in a fixed order whether or not
 * they have rows.
 */
#include "importa/scrivi_sorgenti.h"

#include <cstdio>
#include <string_view>

namespace scenario::importa {

namespace {

// Collects rows in the order they are given; calling it appends the row followed by CR LF, so the
// last row of a text also ends with a line break.
class righe {
 public:
  void operator()(std::string_view r) {
    testo_ += r;
    testo_ += "\r\n";
  }
  std::string testo() const { return testo_; }

 private:
  std::string testo_;
};

std::string num(int64_t v, int larghezza) {
  char b[32];
  // The star width pads on the left with spaces: num(7, 4) gives "   7", and num(-12, 5) gives "
  // -12". A value wider than `larghezza` is printed whole, not cut.
  std::snprintf(b, sizeof b, "%*lld", larghezza, static_cast<long long>(v));
  return b;
}

// The first digit of each station type's data as the built-in stations have them.
std::string dati_stazione(const stazione_importata& s) {
  switch (s.tipo) {
    case tipo_stazione::partenza:
      // A departure always writes 0 in the fourth value, whatever its length, and 1 as its last
      // value instead of a dwell.
      return "12, " + num(s.lunghezza, 4) + ",  1, 0, 0,  4,1,0,  2,1,1, " + num(1, 4);
    case tipo_stazione::stazione:
      // The fourth value is 1 only for an area of 600 m or more: 600 gives 1, while 550 gives 0.
      // The last value is the stop's dwell.
      return "12, " + num(s.lunghezza, 4) + ",  1, " + (s.lunghezza >= 600 ? "1" : "0") +
             ", 0,  3,1,0,  2,1,1, " + num(s.sosta, 4);
    case tipo_stazione::fermata:
      return "27, " + num(s.lunghezza, 4) + ",  0, 0, 0,  0,0,0,  0,0,0, " + num(s.sosta, 4);
    case tipo_stazione::arrivo:
      return " 2, " + num(s.lunghezza, 4) + ",  1, " + (s.lunghezza >= 600 ? "1" : "0") +
             ", 0,  1,1,0,  2,1,1, " + num(0, 4);
  }
  // Reached only for a type outside the four cases; it gives an empty data string.
  return {};
}

// Hours past 23 stay as they are, so a timetable running past midnight
// still grows; a time of 0 would read as no timetable, so midnight is 24.
std::string orario(int32_t secondi) {
  // 90061 s gives "  25, 1, 1", which is hour 25 rather than 1, and 0 gives "  24, 0, 0".
  if (secondi == 0) secondi = 86400;
  return num(secondi / 3600, 4) + "," + num(secondi / 60 % 60, 2) + "," + num(secondi % 60, 2);
}

}  // namespace

testi_sorgenti scrivi_sorgenti(const linea_importata& l, const std::string& commento) {
  righe a;
  a("- " + commento);
  a("[generale]");
  a("lunghezza percorso,    " + std::to_string(l.lunghezza));
  // Kilometre section one starts at chainage 0 and takes the origin's reference, with 1 for a
  // descending count.
  a("progressiva chilometrica uno,    0,    " + std::to_string(l.origine.riferimento) + ",    " +
    (l.origine.discendente ? "1" : "0"));
  a("sfondo uno,    0");
  a("sfondo due,    1");
  a("sfondo tre,    0");
  a("ripetizione segnali 4 codici,    0    ,0");
  a("[curve]");
  if (!l.nota_curve.empty()) a("- " + l.nota_curve);
  // The keyword carries side and class: a left curve of class 3 becomes "curvas3", and a right one
  // "curvad3".
  for (const riga_curva& c : l.curve) {
    a(std::string("curva") + (c.sinistra ? "s" : "d") + std::to_string(c.classe) + ", " +
      num(c.inizio, 6) + ", " + num(c.lunghezza, 5));
  }
  a("[pendenze]");
  a("- " + l.nota_pendenze);
  for (const pendenza_importata& p : l.pendenze)
    a("pendenza, " + num(p.posizione, 6) + ", " + num(p.per_mille, 5));
  a("[montagne]");
  for (const tratto_montagna& m : l.gallerie)
    a("montagna, " + num(m.inizio, 6) + ", " + num(m.fine, 6) + ",  11");
  a("[cartelli]");
  // Board i shows the speed of limit i + 1, so the boards pair with the limits offset by one. The
  // loop stops at whichever list runs out first. The same speed fills the three left fields, and
  // the right side is left empty.
  for (size_t i = 0; i < l.tabelle.size() && i + 1 < l.limiti.size(); ++i) {
    const std::string v = num(l.limiti[i + 1].velocita, 3);
    a("indicatori_vmax, " + num(l.tabelle[i], 6) + ", " + v + ", " + v + ", " + v +
      ",  0,  ,  ,  ,  0");
  }
  a("[indicazioni]");
  for (const cartello& c : l.cartelli)
    a("cartello_indicatore, " + num(c.posizione, 6) + ",   " + c.testo);
  a("[fine]");

  righe t;
  t("- " + commento);
  t("[generale]");
  t("numero vetture,    4");
  t("percentuale massa frenata,    120");
  t("sabbia,    300");
  // The clock is split with spaces, not commas, and unlike `orario` a clock of 0 stays 0 hours.
  t("orologio, " + num(l.orologio / 3600, 4) + "  " + num(l.orologio / 60 % 60, 2) + "  " +
    num(l.orologio % 60, 2));
  t("[aderenze]");
  t("aderenza,   0,    100");
  t("[vel_limite]");
  for (const limite_velocita& v : l.limiti)
    t("velocita, " + num(v.posizione, 6) + ", " + num(v.velocita, 4));
  t("[stazioni]");
  for (const stazione_importata& s : l.stazioni) {
    // Only a fermata with no dwell gets the zero time; every other stop writes its time through
    // `orario`.
    const bool con_orario = s.tipo != tipo_stazione::fermata || s.sosta > 0;
    t("stazione, " + num(s.posizione, 6) + ", " + dati_stazione(s) + ", " +
      (con_orario ? orario(s.orario) : std::string("   0, 0, 0")) + ", " + s.nome);
  }
  t("[rallentamenti]");
  t("[segnali]");
  if (l.segnali_predefiniti) t("- segnali predefiniti: nessun segnale nei dati");
  for (const segnale_importato& s : l.segnali) {
    // The two kinds of signal row differ only in the first digit after the position: 2 for a
    // departure signal, 1 otherwise.
    if (s.tipo == tipo_segnale::partenza)
      t("segnale, " + num(s.posizione, 6) + ",   2, 3, 1,  0, 0,    0,  0,0,0, 0");
    else
      t("segnale, " + num(s.posizione, 6) + ",   1, 3, 1,  0, 0,    0,  0,0,0, 0");
  }
  t("[codici]");
  t("[fine]");
  return {a.testo(), t.testo()};
}

}  // namespace scenario::importa
