// The document source reader: every row kind, defaults when silent, and the
// warnings (with their places) for what is read other than written.
#include "sources/sorgente_documenti.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/dati_documenti.h"
#include "sources/scrittore_testo.h"

namespace scenario {
namespace {

// Text ahead of "[generale]" on its line, a row starting with "-", another bracketed heading and a
// blank line all pass without a warning; keywords match whatever their case, as "VELOCITA MARCIA"
// shows.
TEST(SorgenteDocumenti, LeggeOgniRiga) {
  const sorgente_documenti d = leggi_documenti(
      "prima [generale]\r\n"
      "numero treno, 2041\r\n"
      "classificazione, REGIONALE\r\n"
      "rango, V100 A\r\n"
      "massa bloccata, 150T\r\n"
      "nome linea, Alfa - Beta\r\n"
      "- un commento senza virgole\r\n"
      "[qualunque]\r\n"
      "\r\n"
      "progressiva, 1000, 51000, 1\r\n"
      "VELOCITA MARCIA, 0, 70\r\n"
      "passaggio, 4900, 17, 39, 30\r\n"
      "arrivo, 5000, 8, 0, 0\r\n"
      "nome in scheda, 4900, Alfa Bassa\r\n"
      "nome nel modulo, 4900, Alfa B.\r\n"
      "paragrafo, \"Prima riga, con virgola\r\n   seconda riga   \r\n\r\n terza\"\r\n"
      "autore, Io\r\n"
      "contatto, io@example.invalid\r\n"
      "[fine]\r\n",
      "X_documenti.txt");
  EXPECT_TRUE(d.avvisi.empty()) << d.avvisi.front().testo;
  EXPECT_EQ(d.numero_treno, "2041");
  EXPECT_EQ(d.classificazione, "REGIONALE");
  EXPECT_EQ(d.rango, "V100 A");
  EXPECT_EQ(d.massa_bloccata, "150T");
  EXPECT_EQ(d.nome_linea, "Alfa - Beta");
  EXPECT_EQ(d.autore, "Io");
  EXPECT_EQ(d.contatto, "io@example.invalid");
  ASSERT_EQ(d.progressive.size(), 1u);
  EXPECT_EQ(d.progressive[0], (progressiva_documenti{1000, 51000, 1}));
  EXPECT_EQ(d.velocita_marcia.at(0).v, 70);
  EXPECT_EQ(d.passaggi.at(4900).v, (17 * 60 + 39) * 60 + 30);
  EXPECT_EQ(d.passaggi.at(4900).dove.riga, 12);
  // 8:00:00 gives 8·3600 = 28800 seconds.
  EXPECT_EQ(d.arrivi.at(5000).v, 8 * 3600);
  EXPECT_EQ(d.nomi_scheda.at(4900).v, "Alfa Bassa");
  EXPECT_EQ(d.nomi_modulo.at(4900).v, "Alfa B.");
  ASSERT_EQ(d.paragrafi.size(), 1u);
  // A quoted paragraph may span lines and hold commas; each line is trimmed, blank ones dropped,
  // and the rest joined by "\n".
  EXPECT_EQ(d.paragrafi[0], "Prima riga, con virgola\nseconda riga\nterza");
}

// The default document rows, composed to text and read back, give no warning and the full counts
// of paragraphs, passages and mile points.
TEST(SorgenteDocumenti, LaSorgentePredefinitaSiLeggeSenzaAvvisi) {
  const sorgente_documenti d = leggi_documenti(componi_testo(righe_documenti()), "p");
  EXPECT_TRUE(d.avvisi.empty()) << d.avvisi.front().testo;
  EXPECT_EQ(d.paragrafi.size(), 7u);
  EXPECT_EQ(d.passaggi.size(), 14u);
  EXPECT_EQ(d.progressive.size(), 3u);
}

// Warnings carry a line and a column from 1. A bad number points at its own field, with the fields
// after it then read as keywords ("x9" at column 21, "0" at 25); an out-of-range value, an invalid
// time or direction, a truncated last row and a repeat point at column 1. A missing value points
// just past the last comma, column 22.
TEST(SorgenteDocumenti, AvvisiAlLoroPosto) {
  struct caso {
    const char* testo;
    std::vector<avviso_documenti> attesi;
  };
  const std::vector<caso> casi = {
      {"senza ancora\r\n", {{1, 1, "nessun [generale]: sorgente dei documenti ignorata"}}},
      {"[generale]\r\nnumero trno, 1\r\n",
       {{2, 1, "parola chiave sconosciuta \"numero trno\": ignorata"},
        {2, 14, "parola chiave sconosciuta \"1\": ignorata"}}},
      {"[generale]\r\npassaggio, 100, 25, 0, 0\r\n",
       {{2, 1, "orario 25 0 0 non valido (ore 0-23, minuti e secondi 0-59): riga ignorata"}}},
      {"[generale]\r\npassaggio, 100, 17, x9, 0\r\n",
       {{2, 21, "valore \"x9\" non e' un numero intero: riga ignorata"},
        {2, 25, "parola chiave sconosciuta \"0\": ignorata"}}},
      {"[generale]\r\nvelocita marcia, 100,\r\n",
       {{2, 22, "valore mancante dopo \"velocita marcia\": riga ignorata"}}},
      {"[generale]\r\nvelocita marcia, 100, 99999\r\n",
       {{2, 1, "velocita' di marcia 99999 fuori da 0-9999 km/h: riga ignorata"}}},
      {"[generale]\r\nprogressiva, 0, 0, 2\r\n",
       {{2, 1, "verso 2 della progressiva non valido (0 cresce, 1 decresce): riga ignorata"}}},
      {"[generale]\r\npassaggio, 100, 17",
       {{2, 1, "riga \"passaggio\" incompleta alla fine del file: ignorata"}}},
      {"[generale]\r\nvelocita marcia, 99999999999, 1\r\n",
       {{2, 18, "valore \"99999999999\" non e' un numero intero: riga ignorata"},
        {2, 31, "parola chiave sconosciuta \"1\": ignorata"}}},
      {"[generale]\r\nrango, A\r\nrango, B\r\n",
       {{3, 1, "riga \"rango\" ripetuta: vale l'ultima"}}},
      {"[generale]\r\nnome in scheda, 5, A\r\nnome in scheda, 5, B\r\n",
       {{3, 1, "riga \"nome in scheda\" ripetuta per 5 m: vale l'ultima"}}},
      {"[generale]\r\nparagrafo, \"   \"\r\n", {{2, 1, "paragrafo vuoto: ignorato"}}},
  };
  for (const caso& c : casi) {
    const sorgente_documenti d = leggi_documenti(c.testo, "X");
    EXPECT_EQ(d.avvisi, c.attesi) << c.testo;
  }
}

// The last of two rows wins; "marcia" fills the same speed table as "velocita marcia".
TEST(SorgenteDocumenti, UnaRigaRipetutaValeLUltima) {
  const sorgente_documenti d = leggi_documenti(
      "[generale]\r\nrango, A\r\nrango, B\r\nmarcia, 0, 50\r\nmarcia, 0, 60\r\n", "X");
  EXPECT_EQ(d.rango, "B");
  EXPECT_EQ(d.velocita_marcia.at(0).v, 60);
}

// An unclosed quote takes the text to the end, with no warning about the quote.
TEST(SorgenteDocumenti, TestiMalformati) {
  // A quote never closed runs to the end of the text.
  EXPECT_EQ(leggi_documenti("[generale]\r\nparagrafo, \"mai chiuso", "X").paragrafi,
            std::vector<std::string>{"mai chiuso"});
  // Empty fields are nothing, quoted or not.
  EXPECT_TRUE(leggi_documenti("[generale],,,,\"\",,,\r\n", "X").avvisi.empty());
  // A lone heading with no line end gives no warning.
  EXPECT_TRUE(leggi_documenti("[generale]", "X").avvisi.empty());
  // Control and high bytes are a keyword like any other: unknown.
  const sorgente_documenti d =
      leggi_documenti(std::string("[generale]\r\n\0\xff\x01,\"\",-", 18), "X");
  ASSERT_EQ(d.avvisi.size(), 1u);
  EXPECT_EQ(d.avvisi[0].riga, 2);
}

}  // namespace
}  // namespace scenario
