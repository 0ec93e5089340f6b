// The built-in document source of train 31457, Brossalenta - Morla. Arrival
// times at the stops are left out: the departure less the stop value of the
// station row gives them, to the half minute below. Every line is stored
// whole, spaces included, like the two scenario sources.
#include "sources/dati_documenti.h"

#include <string>

#include "sources/nomi_file.h"

namespace scenario {

namespace {

// The source lines in file order: [generale] with the train's data, then progressive, running
// speeds, passing times, names and notes, closed by [fine]. Each row is a keyword followed by
// comma-separated values, with the padding spaces kept. The three progressiva rows carry a start
// and a reference on 50 m marks, then a 0 or 1 flag, as in the progressiva field table. Each
// paragrafo value is one quoted text that runs over the indented lines after it and closes with
// the quote on its last line.
constexpr std::string_view righe[] = {
    "[generale]",
    "numero treno,    31457",
    "classificazione,    INTERREGIONALE",
    "rango,    V140 C",
    "massa bloccata,    280T",
    "nome linea,    Brossalenta - Morla",
    "[progressive]",
    "- I valori contano a ritroso da Campella e non dal punto del cambio",
    "progressiva,        0,        0,  0",
    "progressiva,    14700,    99500,  1",
    "progressiva,    87450,    95900,  1",
    "[velocita di marcia]",
    "velocita marcia,        0,    70",
    "velocita marcia,    24600,    35",
    "velocita marcia,    31750,    70",
    "velocita marcia,    33750,    35",
    "velocita marcia,    35200,    70",
    "velocita marcia,    54300,    75",
    "[passaggi]",
    "passaggio,     4900,  17,  39,   0",
    "passaggio,    11950,  17,  48,   0",
    "passaggio,    13450,  17,  49,  30",
    "passaggio,    16650,  17,  53,   0",
    "passaggio,    24600,  18,  10,   0",
    "passaggio,    27400,  18,  15,   0",
    "passaggio,    31750,  18,  22,   0",
    "passaggio,    33750,  18,  24,   0",
    "passaggio,    35200,  18,  26,  30",
    "passaggio,    38200,  18,  29,   0",
    "passaggio,    43600,  18,  33,  30",
    "passaggio,    77600,  19,  13,  30",
    "passaggio,    83100,  19,  18,   0",
    "passaggio,    87450,  19,  21,  30",
    "[nomi]",
    "nome in scheda,    11950,    P.M. Km 11+959",
    "nome in scheda,    16650,    MOTTA - CRESTE",
    "nome in scheda,    21750,    S. ROMOLO ALTO",
    "nome in scheda,    77600,    Cascine Torbe",
    "[note]",
    "paragrafo, \"La linea Brossalenta - Morla, lunga 96 km, e' a semplice binario ed e'",
    "   elettrificata solo nel tratto Campella - Morla; il servizio e' svolto quasi",
    "   tutto dalle automotrici diesel del gruppo AM 540.\"",
    "paragrafo, \"La linea supera i dislivelli piu' forti con quattro gallerie elicoidali",
    "   (Torno, Giavina, Scarena e Cavalla), riprodotte ritoccando il raggio di",
    "   alcune curve ma mantenendo il modello il piu' possibile fedele al reale.\"",
    "paragrafo, \"Vanno percorsi a 40 km/h il tratto Km 74+900 - Cresta Rossa (circa 7 km) e",
    "   quello dall'uscita della galleria Cresta Rossa al Km 64+300. I cartelli di",
    "   cambio velocita' stanno nel punto esatto del cambio e non a distanza di",
    "   avviso: fate attenzione e regolatevi sui punti indicati nella scheda treno.\"",
    "paragrafo, \"La fermata di Ulmide, stretta fra due brevi gallerie, e' poco visibile",
    "   e non e' preannunciata: preparatevi per tempo a fermare il treno.\"",
    "paragrafo, \"La progressiva chilometrica cambia due volte. Al confine con l'Orsenia,",
    "   al Km 14.700, i valori iniziano a contare a ritroso da Morla. A Campella",
    "   cambia di nuovo, perche' li' la linea lascia un vecchio tracciato che oggi",
    "   non esiste piu', e scende fino allo 0.000 di Morla.\"",
    "paragrafo, \"Il percorso e' stato ricostruito da carte in scala 1:25000 e da riprese",
    "   video effettuate dalla cabina di guida: per questo le progressive",
    "   chilometriche delle stazioni possono differire in qualche misura da quelle",
    "   reali, anche se l'andamento della linea resta fedele.\"",
    "paragrafo, \"Rispetto al treno 31421 sullo stesso percorso, questo treno effettua meno",
    "   fermate, ma presenta piu' situazioni particolari: rallentamenti e segnali",
    "   disposti a via impedita.\"",
    "autore,    Dionigi Calvarese - Borgo Ferlante",
    "contatto,    dionigi.calvarese@example.invalid",
    "[fine]",
};

}  // namespace

// Builds a fresh table on every call, adding each line in order and closing the table only once
// all are in.
tabella_righe righe_documenti() {
  tabella_righe t;
  for (std::string_view r : righe) t.aggiungi(r);
  t.chiudi();
  return t;
}

// Writes that table as text to disk d under the document-source file name that nomi_file derives
// from the line and train names, and returns scrivi_testo's result unchanged.
esito_io dati_documenti(disco& d, std::string_view nome_linea, std::string_view nome_treno) {
  return scrivi_testo(
      d, nomi_file{std::string(nome_linea), std::string(nome_treno)}.sorgente_documenti(),
      righe_documenti());
}

}  // namespace scenario
