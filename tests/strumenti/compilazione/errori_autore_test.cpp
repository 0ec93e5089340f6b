// The author's mistakes, each on the built-in sources: the exact diagnostics
// `compile` gives (severity, file:line:column, message, in source order) and,
// where they are only warnings, compiled bytes that are exactly those of the
// same texts compiled by the default run's compile step.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "strumenti/compilazione/compila_sorgenti.h"
#include "strumenti/json_prova.h"
#include "strumenti/predefinito_prova.h"

namespace scenario {
namespace {

// The default scenario's file names; L and T are the keys of the line and train sources in the
// disk, and each edit names one of them.
const nomi_file nomi = prova::nomi_predefiniti();
const std::string L = nomi.sorgente_linea();
const std::string T = nomi.sorgente_treno();

// One edit of a source: the first `da` replaced by `a`; with `a` empty, the
// source is cut off where `da` stands.
struct modifica {
  // The disk key the edit targets: applica applies it only to the text stored under exactly this
  // name, so one case can edit both files.
  std::string file;
  // Must occur in the default text: if it is missing, applica records a failure naming this text
  // and leaves the source unchanged for this edit.
  std::string da;
  std::string a;
};

// One author's mistake: the edits made to the default sources, the diagnostic lines expected in
// order, and whether compile still writes its files; when scrive is false, the test expects
// errore_compilazione and skips every byte comparison.
struct caso_autore {
  // Shown by SCOPED_TRACE, so a failing expectation names the case it came from.
  std::string nome;
  // Applied in list order, and each edit searches the text as the edits before it left it.
  std::vector<modifica> modifiche;
  // Compared whole and in order with what messaggi keeps from the report, so an added or reordered
  // diagnostic fails the case.
  std::vector<std::string> diagnosi;  // the message lines, without quotes and carets
  bool scrive = true;                 // only warnings: the files are written
};

// The cases, grouped by the comments inside the list; a case whose edits touch both L and T checks
// that diagnostics from the two files come out together in one report.
std::vector<caso_autore> casi() {
  return {
      {"parola chiave sbagliata: il segnale cade",
       {{T, "segnale,   10700", "segnael,   10700"}},
       {T + ":46:1: errore: parola chiave sconosciuta \"segnael\": riga ignorata (forse: segnale)"},
       false},
      {"stazione sbagliata",
       {{T, "stazione,   13450", "stazoine,   13450"}},
       {T + ":25:1: errore: parola chiave sconosciuta \"stazoine\": riga ignorata (forse: "
            "stazione)"},
       false},
      {"pendenza sbagliata",
       {{L, "pendenza,  500,", "pendneza,  500,"}},
       {L + ":174:1: errore: parola chiave sconosciuta \"pendneza\": riga ignorata (forse: "
            "pendenza)"},
       false},
      {"curva sbagliata",
       {{L, "curvas4,  250", "cruvas4,  250"}},
       {L + ":11:1: errore: parola chiave sconosciuta \"cruvas4\": riga ignorata (forse: "
            "curvas4)"},
       false},
      {"velocita sbagliata",
       {{T, "velocita,   24600", "velocta,   24600"}},
       {T + ":16:1: errore: parola chiave sconosciuta \"velocta\": riga ignorata (forse: "
            "velocita)"},
       false},
      {"numero di vetture sbagliato: treno di 0 vetture",
       {{T, "numero vetture", "numero vettrue"}},
       {T + ":1:1: avviso: manca \"numero vetture\": il treno ha 0 vetture",
        T + ":2:1: errore: parola chiave sconosciuta \"numero vettrue\": riga ignorata (forse: "
            "numero vetture)"},
       false},
      {"una lettera in un numero",
       {{T, "velocita,   24600,    40", "velocita,   24600,    l5"}},
       {T + ":16:23: errore: numero non intero \"l5\": letto come 0"},
       false},
      {"un decimale in un numero",
       {{T, "velocita,   24600,    40", "velocita,   24600,    15.5"}},
       {T + ":16:23: errore: numero non intero \"15.5\": letto come 0"},
       false},
      {"un limite non multiplo di 5",
       {{T, "velocita,   24600,    40", "velocita,   24600,    42"}},
       {T + ":16:23: avviso: limite 42 km/h non multiplo di 5: memorizzato come 40 km/h"}},
      {"una tabulazione in una pendenza",
       {{L, "pendenza,  5200,   15", "pendenza,  5200,\t15"}},
       {L + ":179:17: avviso: tabulazione nel campo \"\\t15\": i campi si separano con spazi e "
            "virgole; letto come 0"}},
      {"una tabulazione in una stazione: l'errore alla sua causa",
       {{T, "stazione,       0, 12,  500", "stazione,       0, 12,\t500"}},
       {T + ":21:23: errore 24: area della stazione che finisce entro i primi 100 m",
        T + ":21:23: nota: tabulazione nel campo \"\\t500\": i campi si separano con spazi e "
            "virgole; letto come 0"},
       false},
      {"una tabulazione in un segnale: l'errore alla sua causa",
       {{T, "segnale,   10700", "segnale,\t10700"}},
       {T + ":46:9: errore 26: oggetto fuori dalla griglia del percorso",
        T + ":46:9: nota: tabulazione nel campo \"\\t10700\": i campi si separano con spazi e "
            "virgole; letto come 0",
        T + ":46:9: nota: un segnale ha le sue marche d'avvicinamento 100, 200, 300 e 400 m prima: "
            "a 0 m la piu' lontana cade prima dell'inizio della griglia; un segnale sta ad almeno "
            "325 m"},
       false},
      {"[generale] sbagliata nel file del treno",
       {{T, "[generale]", "[generle]"}},
       {T + ":1:1: errore: intestazione sconosciuta (forse: [generale]): senza [generale] il "
            "file del treno non e' usato (nessuna stazione, nessun segnale, limite di velocita' "
            "0)"},
       false},
      {"la linea tagliata prima di [pendenze]",
       {{L, "[pendenze]", ""}},
       {L + ":170:19: avviso: il file finisce prima di [fine]"}},
      {"l'ultima riga senza valori",
       {{T, "[fine]", "sabbia"}},
       {T + ":70:1: avviso: il file finisce prima di [fine]: l'ultima riga \"sabbia\" non e' "
            "letta"}},
      {"lunghezza del percorso sbagliata",
       {{L, "lunghezza percorso", "lungheza percorso"}},
       {L + ":2:1: errore: parola chiave sconosciuta \"lungheza percorso\": riga ignorata "
            "(forse: lunghezza percorso)",
        L + ":2:1: errore 25: errore di lettura o di esecuzione nel file sorgente",
        L + ":2:1: nota: manca la riga \"lunghezza percorso\" in [generale]: senza di essa la "
            "griglia del percorso non esiste"},
       false},
      {"un errore nella linea e uno nel treno",
       {{L, "pendenza,  500,   3", "pendenza,  500000,   3"},
        {T, "stazione,   13450", "stazione,   13475"}},
       {L + ":174:1: errore 15: riga oltre la fine della griglia",
        L + ":2:1: nota: la griglia finisce a 102950 m: la lunghezza del percorso e' 96000 m, e "
            "una posizione vi sta se posizione + 100 non supera 103000 m",
        L + ":175:12: avviso: pendenza alla posizione 1800 m non dopo la precedente (500000 m)",
        T + ":25:1: errore 8: posizione della stazione non multipla di 50"},
       false},
      {"un nome in UTF-8",
       {{T, "VAL FIORITA", "VAL FIORIT\u00c0 SANT\u2019ANNA"}},
       {T + ":28:83: avviso: carattere UTF-8 \"\u00c0\" nel testo: i file compilati hanno un "
            "byte per carattere e gli strumenti lo mostrano come \"\u00c3\u20ac\"; scrivere "
            "\"A'\""}},
      {"un nome tra virgolette su due righe",
       {{T, "VAL FIORITA", "\"VAL\r\nFIORIT\u00c0\""}},
       {T + ":28:77: avviso: carattere di controllo nel campo \"\"VAL\\x0D\\x0AFIORIT\u00c0\"\": i "
            "campi si separano con spazi e virgole; letto come \"VAL\\x0D\\x0AFIORIT\u00c0\"",
        T + ":29:7: avviso: carattere UTF-8 \"\u00c0\" nel testo: i file compilati hanno un "
            "byte per carattere e gli strumenti lo mostrano come \"\u00c3\u20ac\"; scrivere "
            "\"A'\""}},
      {"una pendenza il cui + 100 trabocca",
       {{L, "pendenza,  500,   3", "pendenza,  500,   2147483600"}},
       {L + ":174:19: errore 25: errore di lettura o di esecuzione nel file sorgente",
        L + ":174:19: nota: campo \"pendenza\" di pendenza: con il suo + 100 non entra in 32 bit"},
       false},
      {"una pendenza fuori dall'intervallo",
       {{L, "pendenza,  500,   3", "pendenza,  500,   200"}},
       {L + ":174:19: errore: pendenza (per mille) 200 fuori da -100..155: memorizzato come "
            "-56"},
       false},
      {"posizioni che non crescono",
       {{T, "velocita,   31750", "velocita,   21750"}},
       {T + ":17:13: avviso: limite di velocita' alla posizione 21750 m non dopo la precedente "
            "(24600 m)"}},
      {"una riga dopo [fine]",
       {{T, "[fine]", "[fine]\r\nsabbia, 3"}},
       {T + ":71:1: avviso: riga dopo [fine]: il file dovrebbe finire con [fine]"}},
      // Rows that lose a field and take the next row's keyword as a value.
      {"una stazione con un campo in meno",
       {{T, "0,   0, 0, 0, CORNASCO", "0,   0, 0, CORNASCO"}},
       {T + ":25:70: errore: numero non intero \"CORNASCO\": letto come 0",
        T + ":26:1: errore: riga spostata: il campo \"nome\" di stazione e' letto dalla riga 26 "
            "\"stazione\": alla riga manca un campo, e la riga seguente non e' letta (stazione ha "
            "17 campi)",
        T + ":25:1: nota: la riga che manca di un campo comincia qui",
        T + ":26:13: avviso: valore in piu' \"16650\": letto come parola chiave e ignorato"},
       false},
      {"un segnale con un campo in meno",
       {{T, "segnale,   10700,   1, 3, 1,  0, 0,    0,  0,0,0, 0",
         "segnale,   10700,   1, 3, 1,  0, 0,    0,  0,0,0"}},
       {T + ":47:1: errore: riga spostata: il campo \"tempo\" di segnale e' letto dalla riga 47 "
            "\"segnale\": alla riga manca un campo, e la riga seguente non e' letta (segnale ha 11 "
            "campi)",
        T + ":46:1: nota: la riga che manca di un campo comincia qui",
        T + ":47:1: errore: numero non intero \"segnale\": letto come 0",
        T + ":47:12: avviso: valore in piu' \"11450\": letto come parola chiave e ignorato"},
       false},
      {"un orologio scritto con i due punti",
       {{T, "orologio,    17              33            30 ", "orologio, 8:10:00"}},
       {T + ":5:11: errore: numero non intero \"8:10:00\": letto come 0",
        T + ":6:1: errore: riga spostata: il campo \"minuti\" di orologio e' letto dalla riga 6 "
            "\"[aderenze]\": alla riga manca un campo, e la riga seguente non e' letta (orologio "
            "ha 3 campi)",
        T + ":5:1: nota: la riga che manca di un campo comincia qui",
        T + ":6:1: errore: numero non intero \"[aderenze]\": letto come 0",
        T + ":7:1: errore: numero non intero \"aderenza\": letto come 0",
        T + ":7:13: avviso: valore in piu' \"0\": letto come parola chiave e ignorato",
        T + ":8:14: avviso: la prima aderenza non e' a 0 m: vale anche prima di 6950 m",
        T + ":14:1: avviso: manca l'intestazione [aderenze] prima di [vel_limite]"},
       false},
      // Errors at their cause, with the rule and its numbers.
      {"un limite che diviso per 5 non entra in un byte",
       {{T, "velocita,   24600,    40", "velocita,   24600,    2000"}},
       {T + ":16:23: errore 25: errore di lettura o di esecuzione nel file sorgente",
        T + ":16:23: nota: campo \"limite\" di velocita: 2000 km/h e' memorizzato diviso per 5 in "
            "un byte, e 400 non entra in 0..255: il limite va da 0 a 1277 km/h"},
       false},
      {"l'ultimo limite che non entra in un byte",
       {{T, "velocita,   35200,    80", "velocita,   35200,    2000"}},
       {T + ":19:23: errore 25: errore di lettura o di esecuzione nel file sorgente",
        T + ":19:23: nota: campo \"limite\" di velocita: 2000 km/h e' memorizzato diviso per 5 in "
            "un byte, e 400 non entra in 0..255: il limite va da 0 a 1277 km/h"},
       false},
      {"un tipo di stazione oltre 255",
       {{T, "stazione,   13450, 22,", "stazione,   13450, 300,"}},
       {T + ":25:20: errore 25: errore di lettura o di esecuzione nel file sorgente",
        T + ":25:20: nota: campo \"tipo\" di stazione: 300 non entra in 8 bit (0..255)"},
       false},
      {"due stazioni troppo vicine",
       {{T, "stazione,   13450, 22,  400", "stazione,   12350, 22,  400"}},
       {T + ":25:1: errore 22: area della stazione a meno di 350 m dalla precedente",
        T + ":25:1: nota: l'area di CORNASCO (12150-12550 m) comincia 100 m dopo la fine dell'area "
            "di P.M. Km 11.959 (11850-12050 m); ne servono almeno 350",
        T + ":24:1: nota: la stazione precedente, P.M. Km 11.959"},
       false},
      {"un segnale su un segnale",
       {{T, "segnale,   11450", "segnale,   10700"}},
       {T + ":47:1: errore 16: segnale su una cella occupata",
        T + ":46:1: nota: la cella 215 (oggetto a 10700 m) e' gia' occupata da un segnale, posto "
            "da questa "
            "riga"},
       false},
      {"un segnale troppo vicino all'inizio",
       {{T, "segnale,   10700", "segnale,     200"}},
       {T + ":46:1: errore 26: oggetto fuori dalla griglia del percorso",
        T + ":46:1: nota: un segnale ha le sue marche d'avvicinamento 100, 200, 300 e 400 m prima: "
            "a 200 m la piu' lontana cade prima dell'inizio della griglia; un segnale sta ad "
            "almeno 325 m"},
       false},
      {"la lunghezza del percorso in km",
       {{L, "lunghezza percorso,    96000", "lunghezza percorso,    24"}},
       {L + ":2:24: avviso: lunghezza del percorso 24 m: scritta in km? 24 km sono 24000 m",
        L + ":25:1: errore 15: riga oltre la fine della griglia",
        L + ":2:1: nota: la griglia finisce a 6950 m: la lunghezza del percorso e' 24 m, e una "
            "posizione vi sta se posizione + 100 non supera 7000 m",
        T + ":22:14: avviso: stazione a 4900 m, oltre la fine del percorso (24 m): e' posto nel "
            "margine della griglia",
        L + ":2:1: nota: il percorso e' lungo 24 m"},
       false},
      {"un'origine fuori dai 50 m nella linea e un segnale su un segnale nel treno",
       {{L, "progressiva chilometrica due,    14700", "progressiva chilometrica due,    14720"},
        {T, "segnale,   11450", "segnale,   10700"}},
       {L + ":4:1: errore 2: progressiva chilometrica non multipla di 50",
        T + ":47:1: errore 16: segnale su una cella occupata",
        T + ":46:1: nota: la cella 215 (oggetto a 10700 m) e' gia' occupata da un segnale, posto "
            "da questa "
            "riga"},
       false},
      // Readings the files hold as written, likely not meant.
      {"una posizione fuori dal passo di 50 m",
       {{T, "segnale,   20350", "segnale,   20370"}},
       {T + ":49:12: avviso: posizione 20370 m non su un passo di 50 m: letta nella cella 408 "
            "(oggetto a 20350 m)"}},
      {"una stazione oltre la fine del percorso",
       {{T, "stazione,   95900,  2,  600", "stazione,   96500,  2,  600"}},
       {T + ":38:13: avviso: stazione a 96500 m, oltre la fine del percorso (96000 m): e' posto "
            "nel margine della griglia",
        L + ":2:1: nota: il percorso e' lungo 96000 m"}},
      {"due curve sovrapposte",
       {{L, "curvad5,  4300,  250", "curvad5,  4250,  250"}},
       {L + ":19:11: avviso: curva da 4250 m prima della fine della precedente (4300 m): il "
            "tracciato la segue da dove e' arrivato",
        L + ":18:1: nota: la curva precedente"}},
      {"un cartello di galleria che non dice la lunghezza del suo tratto",
       {{L, "( 3214 m. )", "( 999 m. )"}},
       {L + ":307:1: avviso: galleria COLMA: il cartello dice 999 m, ma il tratto di montagna "
            "del suo imbocco va da 57450 a 60650 m, 3200 m"}},
      {"un tratto di montagna rovesciato",
       {{L, "montagna,   2450,  2600,  12", "montagna,   2600,  2450,  12"}},
       {L + ":214:13: avviso: tratto di montagna da 2600 a 2450 m: la fine viene prima "
            "dell'inizio, e nessuna cella e' segnata"}},
      {"un rallentamento piu' veloce della linea",
       {{T, "rallentamento,    7900,    30", "rallentamento,    7900,    100"}},
       {T + ":40:28: avviso: rallentamento a 100 km/h dove il limite della linea e' 80 km/h"}},
      {"un rallentamento con posizione e velocita' scambiate",
       {{T, "rallentamento,    7900,    30,   50", "rallentamento,    30,    7900,   50"}},
       {T + ":40:19: avviso: posizione 30 m non su un passo di 50 m: letta nella cella 2 "
            "(oggetto a 50 m)",
        T + ":40:19: avviso: rallentamento a 30 m a 7900 km/h: forse posizione e velocita' sono "
            "scambiate (l'ordine e' x, v, l, ...)"}},
      {"una virgola in un commento",
       {{L, "- Altitudine iniziale Brossalenta = 9 m.", "- Altitudine iniziale, Brossalenta"}},
       {L + ":172:24: avviso: virgola in una riga di commento: il commento finisce alla virgola, e "
            "il resto della riga e' letto come parole chiave",
        L + ":172:1: nota: il commento comincia qui"}},
      // Values the files do not hold as written.
      {"una cifra di segnale oltre 9",
       {{T, "2,  2,0,0, 230", "2,  12,0,0, 230"}},
       {T + ":48:44: errore: campo \"d1\" di segnale 12 fuori da 0..9: cifra delle unita' di "
            "valore1, e la cifra invade quella accanto"},
       false},
      {"un'aderenza oltre il byte",
       {{T, "aderenza,    6950,    90", "aderenza,    6950,    300"}},
       {T + ":8:23: errore: aderenza 300 fuori da 0..255: memorizzato come 44"},
       false},
  };
}

// Returns `testo` with the edits meant for `file` applied in order; each one touches only the
// first occurrence of `da`, so a text that appears twice is edited only where it first appears.
std::string applica(std::string testo, const std::vector<modifica>& m, const std::string& file) {
  for (const modifica& x : m) {
    if (x.file != file) continue;
    const size_t i = testo.find(x.da);
    EXPECT_NE(i, std::string::npos) << x.da;
    // A missing `da` has already been counted as a failure; skipping it keeps the edits that
    // follow from working on a position that does not exist.
    if (i == std::string::npos) continue;
    // An empty `a` cuts the source at `da` and drops `da` with it, so {L, "[pendenze]", ""} leaves
    // the line file without [pendenze] and everything after it, which gives the "finisce prima di
    // [fine]" warning.
    if (x.a.empty()) {
      testo.resize(i);
    } else {
      testo.replace(i, x.da.size(), x.a);
    }
  }
  return testo;
}

// The message lines of a report: those that name a place.
std::vector<std::string> messaggi(const std::string& rapporto) {
  // Keeps only the lines that begin with "L:" or "T:", so quoted source lines, carets and any
  // other report text do not take part in the comparison.
  std::vector<std::string> v;
  std::istringstream in(rapporto);
  std::string riga;
  while (std::getline(in, riga)) {
    // rfind(x, 0) can match only at position 0, which makes it a prefix test: "L:174:1: errore..."
    // is kept and a lone "^" is not.
    if (riga.rfind(L + ":", 0) == 0 || riga.rfind(T + ":", 0) == 0) v.push_back(riga);
  }
  return v;
}

// For each case, compile the edited sources and check the diagnostics and the result, then compare
// them with the default run's compile step: allowed diagnostics must give its exact bytes, and a
// warning-only case must write those bytes, write nothing when warnings are denied, and print
// nothing when they are allowed.
TEST(ErroriAutore, OgniSbaglioHaLaSuaDiagnosi) {
  // Built once; every case copies from it, so the edits of one case never carry over into the
  // next.
  disco_memoria predefinito;
  prova::metti_sorgenti_predefinite(predefinito);
  for (const caso_autore& c : casi()) {
    SCOPED_TRACE(c.nome);
    disco_memoria sorgenti;
    // Every default file is copied, and applica changes only those the case's edits name.
    for (const auto& [nome, testo] : predefinito.file) {
      sorgenti.file[nome] = applica(testo, c.modifiche, nome);
    }
    disco_memoria uscita;
    std::ostringstream err;
    const esito_strumento e =
        compila_sorgenti(sorgenti, uscita, nomi.nome_linea, nomi.nome_treno, "", err);
    // On a mismatch the whole report is printed, quoted lines included.
    EXPECT_EQ(messaggi(err.str()), c.diagnosi) << err.str();
    // A case with only warnings must end as fatto; a case with any error must end as
    // errore_compilazione.
    EXPECT_EQ(e, c.scrive ? esito_strumento::fatto : esito_strumento::errore_compilazione);

    // The default run's compile step: its register decides what -A all writes.
    disco_memoria diretto = sorgenti;
    // Value-initialised so that codice_errore starts at 0 and any other value below comes from
    // memorizza_percorso.
    stato s{};
    s.nome_linea = nomi.nome_linea;
    s.nome_treno = nomi.nome_treno;
    memorizza_percorso(s, diretto, 1);
    // The three compiled files whose bytes are compared; each comparison streams the file name, so
    // a failure says which one differs.
    const std::vector<std::string> compilati{nomi.linea_compilata(), nomi.treno_compilato(),
                                             nomi.griglia_compilata()};
    // Only when the compile step reports no error code are its files a reference; cases it rejects
    // have no bytes to compare.
    if (s.codice_errore == 0) {
      // With every diagnostic allowed, the files are exactly the compile step's.
      disco_memoria permesso;
      std::ostringstream err_permesso;
      // With every level set to permetti, even cases listed as errors above must compile to fatto
      // whenever the compile step accepted their sources.
      EXPECT_EQ(compila_sorgenti(sorgenti, permesso, nomi.nome_linea, nomi.nome_treno, "",
                                 err_permesso, resa_diagnostica{tutti_a(azione_livello::permetti)}),
                esito_strumento::fatto);
      // operator[] gives an empty string for a file that was not written, so the comparison also
      // fails when only one side wrote it.
      for (const std::string& f : compilati) EXPECT_EQ(permesso.file[f], diretto.file[f]) << f;
    }
    // Error cases end here: their sources write nothing, so the byte checks below do not apply.
    if (!c.scrive) continue;

    // Warnings change no byte: the default run's compile step gives the same files.
    for (const std::string& f : compilati) EXPECT_EQ(uscita.file[f], diretto.file[f]) << f;
    // Taken as errors, the same warnings write nothing.
    disco_memoria nulla;
    std::ostringstream err_errori;
    // With every level set to nega, any listed diagnostic must stop the compile; a case with no
    // diagnostics must still compile to fatto.
    EXPECT_EQ(compila_sorgenti(sorgenti, nulla, nomi.nome_linea, nomi.nome_treno, "", err_errori,
                               resa_diagnostica{tutti_a(azione_livello::nega)}),
              c.diagnosi.empty() ? esito_strumento::fatto : esito_strumento::errore_compilazione);
    if (!c.diagnosi.empty()) {
      // Denied warnings leave the output disk untouched, not partly written.
      EXPECT_TRUE(nulla.file.empty());
    }
    // Silenced, they print nothing.
    std::ostringstream err_muto;
    // The result is not checked here; only what the compile prints is under test.
    compila_sorgenti(sorgenti, nulla, nomi.nome_linea, nomi.nome_treno, "", err_muto,
                     resa_diagnostica{tutti_a(azione_livello::permetti)});
    EXPECT_EQ(err_muto.str(), "");
  }
}

}  // namespace
}  // namespace scenario

namespace scenario {
namespace {

// A 10 MB line is quoted in a window around the column, never whole.
TEST(ErroriAutore, UnaRigaLunghissimaECitataInUnaFinestra) {
  // The default sources, with the train file about to receive one very long row.
  disco_memoria sorgenti;
  prova::metti_sorgenti_predefinite(sorgenti);
  std::string& treno = sorgenti.file[T];
  // Its first field, ten million 'x', is taken as the keyword; the row is an unknown keyword, so
  // it is ignored and reported as an error.
  const std::string lunga = std::string(10'000'000, 'x') + ", segnael, 5\r\n";
  treno.insert(treno.find("sabbia"), lunga);
  disco_memoria uscita;
  std::ostringstream err;
  // The row is dropped: an error, and nothing is written.
  EXPECT_EQ(compila_sorgenti(sorgenti, uscita, nomi.nome_linea, nomi.nome_treno, "", err),
            esito_strumento::errore_compilazione);
  std::istringstream in(err.str());
  std::string riga;
  std::vector<std::string> righe;
  while (std::getline(in, riga)) {
    // Every printed line, message or quote, must stay within 400 bytes, whatever the length of the
    // source row.
    EXPECT_LE(riga.size(), 400u);
    righe.push_back(riga);
  }
  // The unknown keyword, cut in the message; its line cut around the column.
  ASSERT_GE(righe.size(), 3u);
  // The keyword is quoted as its first 40 characters plus "...", and this message ends without a
  // "(forse: ...)" suggestion.
  EXPECT_EQ(righe[0], T + ":4:1: errore: parola chiave sconosciuta \"" + std::string(40, 'x') +
                          "...\": riga ignorata");
  // The quoted source line is cut to 160 characters plus "...", so at most a small window of the
  // 10 MB row is printed.
  EXPECT_EQ(righe[1], std::string(160, 'x') + "...");
  // The caret stands alone because the error is at column 1, with no padding before it.
  EXPECT_EQ(righe[2], "^");
}

}  // namespace
}  // namespace scenario

namespace scenario {
namespace {

// Three mistakes in the JSON form: the id, the level, the 0-based range, the
// notes at their own rows and the fixes with their replacement.
nlohmann::json json_di(const std::vector<modifica>& m) {
  // Applies the edits to the default sources, compiles them with JSON output sent to `out` and the
  // text stream kept apart in `err`, checks that the document is valid JSON, and returns it
  // parsed.
  disco_memoria predefinito;
  prova::metti_sorgenti_predefinite(predefinito);
  disco_memoria sorgenti;
  for (const auto& [nome, testo] : predefinito.file) sorgenti.file[nome] = applica(testo, m, nome);
  disco_memoria uscita;
  std::ostringstream err;
  std::ostringstream out;
  resa_diagnostica resa;
  resa.formato = formato_diagnostica::json;
  resa.documento = &out;
  compila_sorgenti(sorgenti, uscita, nomi.nome_linea, nomi.nome_treno, "", err, resa);
  EXPECT_EQ(prova::errore_json(out.str()), "") << out.str();
  // With allow_exceptions false, a document that does not parse gives a discarded value instead of
  // throwing, and the failure is left to the errore_json check above.
  return nlohmann::json::parse(out.str(), nullptr, false);
}

// Returns a pointer to the first diagnostic with this code, or nullptr if there is none; the
// pointer points into `j`, so `j` must outlive it.
const nlohmann::json* con_codice(const nlohmann::json& j, const std::string& codice) {
  for (const auto& d : j["diagnostics"]) {
    if (d["code"] == codice) return &d;
  }
  return nullptr;
}

// A one-line range in 0-based line and character: intervallo(10, 0, 7) is the 11th line,
// characters 0 to 7, which covers the seven letters of "cruvas4" that the text form reports at
// :11:1.
nlohmann::json intervallo(int riga, int da, int a) {
  return {{"start", {{"line", riga}, {"character", da}}},
          {"end", {{"line", riga}, {"character", a}}}};
}

TEST(ErroriAutore, TreSbagliInJson) {
  {
    // The misspelled curve keyword, the same edit as the text case "curva sbagliata".
    const nlohmann::json j = json_di({{L, "curvas4,  250", "cruvas4,  250"}});
    const nlohmann::json* d = con_codice(j, "riga-ignorata");
    ASSERT_NE(d, nullptr) << j.dump(1);
    EXPECT_EQ((*d)["severity"], "error");
    EXPECT_EQ((*d)["file"], L);
    ASSERT_EQ((*d)["fixes"].size(), 1u);
    // The fix replaces the misspelled keyword with the one from the text form's "(forse:
    // curvas4)".
    EXPECT_EQ((*d)["fixes"][0]["newText"], "curvas4");
    EXPECT_EQ((*d)["fixes"][0]["range"], intervallo(10, 0, 7));
  }
  {
    const nlohmann::json j = json_di({{T, "0,   0, 0, 0, CORNASCO", "0,   0, 0, CORNASCO"}});
    const nlohmann::json* d = con_codice(j, "riga-spostata");
    ASSERT_NE(d, nullptr) << j.dump(1);
    EXPECT_EQ((*d)["severity"], "error");
    // 0-based: the text form reports this error at T:26:1.
    EXPECT_EQ((*d)["range"]["start"]["line"], 25);
    ASSERT_EQ((*d)["notes"].size(), 1u);
    // The note stands on the row that lacks the field, the text form's T:25:1.
    EXPECT_EQ((*d)["notes"][0]["range"]["start"]["line"], 24);
  }
  {
    const nlohmann::json j =
        json_di({{T, "stazione,   13450, 22,  400", "stazione,   12350, 22,  400"}});
    const nlohmann::json* d = con_codice(j, "stazioni-vicine");
    ASSERT_NE(d, nullptr) << j.dump(1);
    // errorNumber carries the number the text form prints as "errore 22".
    EXPECT_EQ((*d)["errorNumber"], 22);
    ASSERT_EQ((*d)["notes"].size(), 2u);
    EXPECT_NE((*d)["notes"][0]["message"].get<std::string>().find("ne servono almeno 350"),
              std::string::npos);
    EXPECT_EQ((*d)["notes"][1]["message"], "la stazione precedente, P.M. Km 11.959");
    EXPECT_EQ((*d)["notes"][1]["range"]["start"]["line"], 23);
  }
}

}  // namespace
}  // namespace scenario
