/*
 * Keeps every diagnostic in one constexpr array with static storage, and serves it three ways: the
 * whole table as a span, an entry by id, and an entry by the register's error number. Each lookup
 * is a linear scan of the same array, and each result points into it, so the returned pointers and
 * the string_views inside an entry stay valid for the whole run. Entries given a final number are
 * register errors. The rest keep the member default 0, and all but one of them have "%0" as
 * message, so their first argument is the whole line shown.
 */
#include "diagnostica/catalogo.h"

#include <array>

namespace scenario {

namespace {

using g = gravita;

// One table: an id is added, renamed or explained here and nowhere else.
constexpr std::array voci{
    voce_catalogo{
        "lunghezza-eccessiva", g::errore, "lunghezza del percorso oltre 1000000 m",
        "Il percorso e' lungo al piu' 1000000 m: la griglia ha una cella ogni 50 m e i file "
        "compilati non ne contengono di piu'.",
        "lunghezza percorso, 1200000", "lunghezza percorso, 96000", 1},
    voce_catalogo{"progressiva-non-multipla", g::errore,
                  "progressiva chilometrica non multipla di 50",
                  "Il punto della linea dove cambia la progressiva chilometrica cade su una "
                  "cella della griglia: va scritto in multipli di 50 m.",
                  "progressiva chilometrica due, 14720, 99500, 1",
                  "progressiva chilometrica due, 14700, 99500, 1", 2},
    voce_catalogo{"inizio-ripetizione-non-multiplo", g::errore,
                  "inizio della ripetizione segnali non multiplo di 50",
                  "La ripetizione dei segnali in macchina comincia su una cella della griglia: "
                  "il suo inizio va scritto in multipli di 50 m.",
                  "ripetizione segnali 4 codici, 1020, 5000",
                  "ripetizione segnali 4 codici, 1000, 5000", 3},
    voce_catalogo{"fine-ripetizione-non-multipla", g::errore,
                  "fine della ripetizione segnali non multipla di 50",
                  "La ripetizione dei segnali in macchina finisce su una cella della griglia: "
                  "la sua fine va scritta in multipli di 50 m.",
                  "ripetizione segnali 4 codici, 1000, 5030",
                  "ripetizione segnali 4 codici, 1000, 5050", 4},
    voce_catalogo{"ripetizione-senza-codici", g::errore, "ripetizione segnali senza 4 o 9 codici",
                  "La ripetizione dei segnali in macchina ha 4 o 9 codici: la parola chiave "
                  "lo dice, e nessun altro numero e' ammesso.",
                  "ripetizione segnali 5 codici, 0, 5000", "ripetizione segnali 9 codici, 0, 5000",
                  5},
    voce_catalogo{"cartello-occupato", g::errore, "cartello indicatore su una cella occupata",
                  "Ogni cella della griglia (50 m) contiene un solo oggetto: il cartello cade "
                  "su una cella gia' presa da un altro oggetto. Spostarlo di almeno 50 m.",
                  "un cartello indicatore alla posizione di un segnale",
                  "il cartello indicatore 50 m piu' avanti, su una cella libera", 6},
    voce_catalogo{"abbattimento-occupato", g::errore, "punto di abbattimento su una cella occupata",
                  "Il punto di abbattimento della ripetizione cade su una cella gia' presa da un "
                  "altro oggetto: ogni cella ne contiene uno solo.",
                  "un punto di abbattimento sulla cella di un segnale",
                  "il punto di abbattimento su una cella libera", 7},
    voce_catalogo{"stazione-non-multipla", g::errore, "posizione della stazione non multipla di 50",
                  "Una stazione sta su una cella della griglia: la sua posizione va scritta in "
                  "multipli di 50 m.",
                  "stazione, 13420, 22, 400, ...", "stazione, 13450, 22, 400, ...", 8},
    voce_catalogo{"area-stazione-non-multipla", g::errore,
                  "lunghezza della stazione non multipla di 100",
                  "L'area di una stazione si stende per meta' prima e per meta' dopo la sua "
                  "posizione, in celle intere: la sua lunghezza va scritta in multipli di 100 m.",
                  "stazione, 13450, 22, 450, ...", "stazione, 13450, 22, 400, ...", 9},
    voce_catalogo{"troppe-stazioni", g::errore, "troppe stazioni per le righe libere della tabella",
                  "La tabella dello scenario ha un numero fisso di righe, e ogni stazione ne usa "
                  "una: le stazioni in piu' non vi entrano.",
                  "piu' stazioni di quante righe restano nella tabella",
                  "meno stazioni, o stazioni riunite", 10},
    voce_catalogo{"segnale-vicino-avviso", g::errore,
                  "celle occupate prima di un segnale vicino a un avviso di rallentamento "
                  "(posizione %0 m)",
                  "Un segnale vicino all'avviso di un rallentamento ha bisogno di celle libere "
                  "prima di se' per i punti che il completamento vi aggiunge; qui sono occupate.",
                  "rallentamento, 7900, 30, 50, ...\nsegnale, 6750, ...",
                  "rallentamento, 7900, 30, 50, ...\nsegnale, 6000, ...", 11},
    voce_catalogo{"occupato-prima-rallentamento", g::errore,
                  "celle occupate prima dell'inizio di un rallentamento (posizione %0 m)",
                  "Il completamento mette un punto di valore nelle celle prima dell'inizio di un "
                  "rallentamento; qui sono tutte occupate da altri oggetti.",
                  "rallentamento, 7900, 30, 50, ...\nsegnale, 7850, ...",
                  "rallentamento, 7900, 30, 50, ...\nsegnale, 7000, ...", 12},
    voce_catalogo{"occupato-nel-rallentamento", g::errore,
                  "celle occupate nel rallentamento o prima del segnale che lo segue "
                  "(posizione %0 m)",
                  "Il completamento mette un punto di valore nel rallentamento o prima del "
                  "segnale che lo segue; qui non trova alcuna cella libera.",
                  "un rallentamento le cui celle sono tutte occupate",
                  "un rallentamento con almeno una cella libera", 13},
    voce_catalogo{"oltre-la-griglia", g::errore, "riga oltre la fine della griglia",
                  "La riga pone un oggetto oltre la lunghezza del percorso: la griglia finisce "
                  "li'. Spesso la lunghezza del percorso e' scritta in km invece che in metri.",
                  "lunghezza percorso, 24\ncurvas5, 900, 50",
                  "lunghezza percorso, 24000\ncurvas5, 900, 50", 15},
    voce_catalogo{"segnale-occupato", g::errore, "segnale su una cella occupata",
                  "Ogni cella della griglia (50 m) contiene un solo oggetto: il segnale cade su "
                  "una cella gia' presa (un altro segnale, una stazione, un punto di un "
                  "rallentamento).",
                  "segnale, 10700, ...\nsegnale, 10700, ...",
                  "segnale, 10700, ...\nsegnale, 12700, ...", 16},
    voce_catalogo{"avviso-occupato", g::errore, "avviso di rallentamento su una cella occupata",
                  "L'avviso di un rallentamento sta 1200 m prima del suo inizio; quella cella e' "
                  "gia' presa da un altro oggetto.",
                  "segnale, 6700, ...\nrallentamento, 7900, 30, 50, ...",
                  "segnale, 6500, ...\nrallentamento, 7900, 30, 50, ...", 17},
    voce_catalogo{"inizio-rallentamento-occupato", g::errore,
                  "inizio di rallentamento su una cella occupata",
                  "La cella dove comincia il rallentamento e' gia' presa da un altro oggetto.",
                  "segnale, 7900, ...\nrallentamento, 7900, 30, 50, ...",
                  "segnale, 7000, ...\nrallentamento, 7900, 30, 50, ...", 18},
    voce_catalogo{"fine-rallentamento-occupata", g::errore,
                  "fine di rallentamento su una cella occupata",
                  "La cella dove finisce il rallentamento (inizio piu' lunghezza) e' gia' presa "
                  "da un altro oggetto.",
                  "segnale, 7950, ...\nrallentamento, 7900, 30, 50, ...",
                  "segnale, 8500, ...\nrallentamento, 7900, 30, 50, ...", 19},
    voce_catalogo{"approccio-occupato", g::errore, "celle di approccio del rallentamento occupate",
                  "Le celle tra l'avviso e l'inizio del rallentamento ricevono i punti di "
                  "approccio; qui sono occupate.",
                  "un oggetto su ogni cella tra avviso e inizio",
                  "almeno una cella libera tra avviso e inizio", 20},
    voce_catalogo{"indicatore-occupato", g::errore, "indicatore di velocita' su una cella occupata",
                  "L'indicatore di velocita' cade su una cella gia' presa da un altro oggetto.",
                  "un indicatore sulla cella di un segnale", "l'indicatore su una cella libera",
                  21},
    voce_catalogo{"stazioni-vicine", g::errore,
                  "area della stazione a meno di 350 m dalla precedente",
                  "Tra l'area di una stazione e l'area della precedente restano almeno 350 m: "
                  "l'area si stende per meta' lunghezza prima e dopo la posizione.",
                  "stazione, 11400, 27, 200, ...\nstazione, 11850, 26, 200, ...",
                  "stazione, 11400, 27, 200, ...\nstazione, 11950, 26, 200, ...", 22},
    voce_catalogo{"stazione-in-partenza", g::errore,
                  "area della stazione che finisce entro i primi 100 m",
                  "L'area di una stazione deve finire oltre i primi 100 m della linea.",
                  "stazione, 0, 12, 100, ...", "stazione, 0, 12, 500, ...", 24},
    voce_catalogo{"lettura-fallita", g::errore,
                  "errore di lettura o di esecuzione nel file sorgente",
                  "Un campo non si legge come il numero atteso, o il valore letto non entra "
                  "nel campo del file compilato.",
                  "velocita, 24600, 2000", "velocita, 24600, 40", 25},
    voce_catalogo{"fuori-griglia", g::errore, "oggetto fuori dalla griglia del percorso",
                  "L'oggetto cade prima dell'inizio o dopo la fine della griglia del percorso.",
                  "segnale, -200, ...", "segnale, 200, ...", 26},
    voce_catalogo{"troppe-montagne", g::errore, "piu' di 80 tratti di montagna",
                  "Si tengono al piu' 80 tratti di montagna per la regola dei 150 m.",
                  "81 righe di montagna", "80 righe di montagna, o tratti riuniti", 27},
    voce_catalogo{"curva-oltre-tracciato", g::errore, "curva oltre la fine del tracciato",
                  "La curva comincia o finisce oltre la fine del tracciato.",
                  "lunghezza percorso, 2000\ncurvas5, 1900, 300",
                  "lunghezza percorso, 2000\ncurvas5, 1600, 300", 28},
    voce_catalogo{"troppi-cartelli", g::errore, "piu' di 80 cartelli indicatori",
                  "Si tengono al piu' 80 cartelli indicatori.", "81 cartelli indicatori",
                  "80 cartelli indicatori", 29},
    voce_catalogo{"rallentamento-senza-fine", g::errore,
                  "rallentamento senza cella di fine prima della fine della griglia "
                  "(posizione %0 m)",
                  "Il rallentamento finisce oltre la fine della griglia: la sua cella di fine "
                  "non esiste.",
                  "lunghezza percorso, 8000\nrallentamento, 7900, 30, 400, ...",
                  "lunghezza percorso, 8000\nrallentamento, 7400, 30, 400, ...", 30},
    voce_catalogo{"linea-mancante", g::errore, "file sorgente della linea mancante",
                  "Senza il file sorgente della linea non c'e' griglia su cui porre alcunche'.",
                  "solo il file sorgente del treno", "i due file sorgente, linea e treno", 101},
    voce_catalogo{
        "generale-mancante", g::errore, "[generale] mancante nel file sorgente della linea",
        "La sezione [generale] del file della linea da' la lunghezza del percorso: "
        "senza, la griglia non esiste.",
        "[generali]\nlunghezza percorso, 96000", "[generale]\nlunghezza percorso, 96000", 102},
    voce_catalogo{"curva-senza-classe", g::errore, "curva senza classe o tracciato oltre 1000000 m",
                  "Una curva ha una classe da 1 a 9 dopo la lettera del lato (curvas5, curvad4); "
                  "il tracciato non supera 1000000 m.",
                  "curvas, 900, 50", "curvas5, 900, 50", 103},
    voce_catalogo{"costanti-presenti", g::errore, "valori di intestazione gia' presenti",
                  "La cella 1 riceve i valori di intestazione dello scenario: un oggetto posto "
                  "li' li ha gia' occupati.",
                  "un oggetto alla posizione 50", "il primo oggetto dopo i 50 m", 1250},
    voce_catalogo{"codici-presenti", g::errore, "codici dello scenario gia' presenti",
                  "La cella 1 riceve i codici dello scenario: un oggetto posto li' li ha gia' "
                  "occupati.",
                  "un oggetto alla posizione 50", "il primo oggetto dopo i 50 m", 1251},
    // A number the register holds that no other entry names: shown as "errore N".
    voce_catalogo{"errore-del-registro", g::errore, "",
                  "Il registro degli errori contiene un numero che il compilatore non assegna: "
                  "i file compilati non sono scritti.",
                  "un numero fuori dall'elenco degli errori", "nessun errore nel registro"},
    // Readings that the compiled files will not hold as written: errors by
    // default. The text says what was read; the id lets -W/-A/-D choose.
    voce_catalogo{"riga-spostata", g::errore, "%0",
                  "A una riga manca un campo: il campo che manca e' preso dalla riga seguente, "
                  "la cui parola chiave diventa un valore. Quella riga non e' letta.",
                  "stazione, 13450, 22, 400, 1, 0, 0, 2,1,0, 2,1,1, 0, 0, 0, CORNASCO\n"
                  "stazione, 16650, ...",
                  "stazione, 13450, 22, 400, 1, 0, 0, 2,1,0, 2,1,1, 0, 0, 0, 0, CORNASCO\n"
                  "stazione, 16650, ..."},
    voce_catalogo{"riga-ignorata", g::errore, "%0",
                  "La parola chiave della riga non e' nessuna di quelle della sezione: la riga "
                  "non e' letta, e i suoi valori sono letti come altre parole chiave.",
                  "segnael, 10700, 1, 3, 1, 0, 0, 0, 0,0,0, 0",
                  "segnale, 10700, 1, 3, 1, 0, 0, 0, 0,0,0, 0"},
    voce_catalogo{"sezione-non-letta", g::errore, "%0",
                  "Il file del treno comincia a essere letto da [generale]: con l'intestazione "
                  "scritta male nessuna sua riga e' letta (nessuna stazione, nessun segnale, "
                  "limite di velocita' 0).",
                  "[generali]\nvelocita, 0, 80", "[generale]\nvelocita, 0, 80"},
    voce_catalogo{"numero-non-intero", g::errore, "%0",
                  "Un campo numerico e' un intero, con un \"-\" davanti se negativo; qualunque "
                  "altra cosa (una lettera, un decimale, un \"+\") e' letta come 0.",
                  "velocita, 24600, 4O", "velocita, 24600, 40"},
    voce_catalogo{"valore-troncato", g::errore, "%0",
                  "Il valore e' memorizzato in un campo piu' stretto (un byte, 16 bit): fuori "
                  "dal suo intervallo ne restano i bit bassi, cioe' un altro numero.",
                  "aderenza, 6950, 300", "aderenza, 6950, 90"},
    voce_catalogo{"cifra-traboccata", g::errore, "%0",
                  "I valori di un segnale sono memorizzati a coppie, s x 10 + d: una cifra d "
                  "oltre 9 (o dx oltre 2, che conta tre volte sx) invade la cifra accanto.",
                  "segnale, 10700, 1, 3, 1, 0, 0, 0, 12,0,0, 0",
                  "segnale, 10700, 1, 3, 1, 0, 0, 0, 2,0,0, 0"},
    // Readings that the files hold as written, but likely mistakes: warnings.
    voce_catalogo{"posizione-fuori-passo", g::avviso, "%0",
                  "Gli oggetti e i profili stanno in celle di 50 m: una posizione fuori dal "
                  "passo e' spostata alla cella piu' vicina.",
                  "segnale, 10720, ...", "segnale, 10700, ..."},
    voce_catalogo{"oltre-fine-percorso", g::avviso, "%0",
                  "La griglia si stende 7000 m oltre la fine del percorso: un oggetto li' e' "
                  "posto, ma il treno non vi arriva.",
                  "lunghezza percorso, 24000\nsegnale, 25000, ...",
                  "lunghezza percorso, 26000\nsegnale, 25000, ..."},
    voce_catalogo{"curve-sovrapposte", g::avviso, "%0",
                  "Una curva comincia prima che la precedente finisca: il tracciato la segue "
                  "da dove e' arrivato, e la curva risulta piu' corta.",
                  "curvad5, 1000, 500\ncurvas4, 1200, 300",
                  "curvad5, 1000, 500\ncurvas4, 1500, 300"},
    voce_catalogo{"montagne-sovrapposte", g::avviso, "%0",
                  "Un tratto di montagna comincia prima della fine del precedente: per la "
                  "regola dei 150 m e' memorizzato di tipo 3.",
                  "montagna, 2450, 2600, 12\nmontagna, 2500, 2800, 2",
                  "montagna, 2450, 2600, 12\nmontagna, 2800, 3000, 2"},
    voce_catalogo{"montagna-rovesciata", g::avviso, "%0",
                  "La fine del tratto viene prima del suo inizio: nessuna cella e' segnata, ma "
                  "il tratto conta per la regola dei 150 m.",
                  "montagna, 2600, 2450, 2", "montagna, 2450, 2600, 2"},
    voce_catalogo{"galleria-discorde", g::avviso, "%0",
                  "Il cartello all'imbocco di una galleria ne dice la lunghezza; la galleria "
                  "che il simulatore carica e' il tratto di montagna di quell'imbocco (tipo 1, o "
                  "3 se segue da vicino un altro tratto). Se le due lunghezze differiscono di "
                  "piu' di una cella (50 m), il cartello o il tratto e' sbagliato.",
                  "montagna, 9000, 10200, 11\ncartello_indicatore, 8950, (Galleria)( COLLE "
                  ")( 999 m. )",
                  "montagna, 9000, 10200, 11\ncartello_indicatore, 8950, (Galleria)( COLLE "
                  ")( 1200 m. )"},
    voce_catalogo{"rallentamento-oltre-limite", g::avviso, "%0",
                  "Un rallentamento piu' veloce del limite della linea non rallenta nulla.",
                  "velocita, 0, 80\nrallentamento, 7900, 100, 50, 0, 1, 0",
                  "velocita, 0, 80\nrallentamento, 7900, 30, 50, 0, 1, 0"},
    voce_catalogo{"rallentamento-campi-scambiati", g::avviso, "%0",
                  "I campi di un rallentamento sono x (la posizione), v (la velocita'), l (la "
                  "lunghezza), f_tt, f_ta, d_v: una velocita' enorme a pochi metri dall'inizio "
                  "dice che i primi due sono scambiati.",
                  "rallentamento, 30, 15500, 300, 0, 1, 0",
                  "rallentamento, 15500, 30, 300, 0, 1, 0"},
    voce_catalogo{"virgola-nel-commento", g::avviso, "%0",
                  "Una riga di commento non ha virgole: alla virgola il commento finisce, e il "
                  "resto della riga e' letto come parole chiave.",
                  "- curve strette, poi rettilineo", "- curve strette poi rettilineo"},
    voce_catalogo{"lunghezza-in-km", g::avviso, "%0",
                  "La lunghezza del percorso e' in metri: un numero di poche centinaia e' "
                  "probabilmente in km, e le righe oltre la griglia sono rifiutate (errore 15).",
                  "lunghezza percorso, 24", "lunghezza percorso, 24000"},
    voce_catalogo{"intestazione-sconosciuta", g::avviso, "%0",
                  "Le intestazioni documentano il raggruppamento delle righe; una scritta male "
                  "non cambia la lettura, ma forse non e' quella voluta.",
                  "[pendnze]", "[pendenze]"},
    // The parser's warnings until each has an id of its own: the text says it all.
    voce_catalogo{"avviso-sorgente", g::avviso, "%0",
                  "Una riga che forse non dice cio' che l'autore intendeva: i file compilati "
                  "seguono le regole di lettura, l'avviso dice come e' stata letta.",
                  "[stazioni]\nstazine, 13450, 22, 400, ...",
                  "[stazioni]\nstazione, 13450, 22, 400, ..."},
    voce_catalogo{"lettura-dubbia", g::avviso, "%0",
                  "Un campo letto come qualcosa d'altro da cio' che vi e' scritto (una lettera "
                  "in un numero, una tabulazione): il valore memorizzato e' quello letto.",
                  "velocita, 24600, 4O", "velocita, 24600, 40"},
};

}  // namespace

// Returns a view of the static array itself, so nothing is copied. The order is the table's: the
// numbered entries first, as written, then those with number 0. id_vicini walks this span and
// stable-sorts it by distance, so among ids equally close to a misspelling the one written earlier
// in the table is suggested first. Moving an entry can therefore change which three suggestions
// appear.
std::span<const voce_catalogo> catalogo() { return voci; }

// Compares each id by content, byte for byte and case-sensitively, in table order, and stops at
// the first match, so a second entry with the same id could never be returned. No entry has an
// empty id, so an empty or unknown id yields nullptr. The shown callers treat that differently:
// livello_di reports it as an error, testo_messaggio prints the id itself as the message, and
// verifica_id rejects it with suggestions. The scan costs one comparison per entry on every call,
// and testo_livellato runs it twice for each error, once itself and once through testo_messaggio.
const voce_catalogo* cerca_voce(std::string_view id) {
  // Iterating by reference keeps &v the address of the array element rather than of a loop copy,
  // which is what lets the returned pointer stay valid after the loop ends.
  for (const voce_catalogo& v : voci) {
    // The address is of an element of the static array, so it outlives the call and may be kept;
    // the entry's string_views point at string literals and stay valid too.
    if (v.id == id) return &v;
  }
  // Reached for any id not in the table, for instance "Cartello-Occupato" with a capital, since
  // the comparison does not fold case.
  return nullptr;
}

// Finds the entry carrying a register error number. The numbers written in the table are not
// contiguous: 1 to 13, 15 to 22, 24 to 30, 101 to 103, 1250 and 1251. So 14, 23, 31, 100 or any
// negative number gets nullptr.
const voce_catalogo* voce_di_numero(int32_t numero) {
  // Zero is the member default of every entry written without a number, so it marks the absence of
  // a number, not a code. Without this guard a lookup of 0 would stop at the first such entry,
  // errore-del-registro, and return it.
  if (numero == 0) return nullptr;
  // Each nonzero number appears on one entry only, so the first match is the only one; if a number
  // were written twice, the later entry would never be found.
  for (const voce_catalogo& v : voci) {
    // The pointer is into the static array, valid for the whole run, as with cerca_voce.
    if (v.numero == numero) return &v;
  }
  // Returned for any number the table does not list, as it is for zero.
  return nullptr;
}

}  // namespace scenario
