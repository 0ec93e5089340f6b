// import through the real program, as a user runs it: the sources written
// and compiled again by `compile` with no message, then `view`'s page naming
// the stations; existing sources kept without --force (73); a wrong station
// (65) and a wrong line (64) write nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "importa/estratto_sintetico.h"
#include "strumenti/processo_prova.h"

namespace scenario::importa {
namespace {

namespace fs = std::filesystem;
using prova::cartella_prova;

// Runs the import as a user runs it, in four steps that share one scratch folder: a first import,
// a second import without --force that must be refused, a forced import, and a compile with --view
// of the sources that were written.
TEST(ProgrammaImporta, DallEstrattoAllaVista) {
  cartella_prova c;
  const fs::path estratto = c / "linea.osm.pbf";
  // The synthetic line is written as a .pbf extract, so this test reads the same kind of file that
  // a real download would give.
  prova::scrivi_mappa(prova::costruisci(prova::linea_tipo()).mappa, estratto.string());
  const fs::path uscita = c / "scenario";
  const fs::path appunti = c.percorso();
  // Every import repeats the same extract, stations, output folder and start time, and `altri`
  // adds flags at the end such as --force; the scratch folder is passed twice to `avvia`.
  const auto importa = [&](std::vector<std::string> altri) {
    std::vector<std::string> a{"import", estratto.string(), "--from",        "Alfa",    "--to",
                               "Gamma",  "--dir",           uscita.string(), "--start", "07:05"};
    a.insert(a.end(), altri.begin(), altri.end());
    return prova::avvia(SCENARIO_PROGRAMMA, a, c.percorso(), appunti);
  };

  prova::esito_processo r = importa({});
  ASSERT_EQ(r.stato, 0) << r.errori;
  EXPECT_EQ(r.errori, "");
  EXPECT_NE(r.uscita.find("importata: Alfa - Gamma, "), std::string::npos) << r.uscita;
  EXPECT_NE(r.uscita.find("piano compilato contro il binario OSM: scarto massimo "),
            std::string::npos);
  // The sources are named from the two stations, "Alfa_Gamma", and the train file also carries the
  // run's name, "R1-", which the later compile asks for as "R1".
  const fs::path linea = uscita / "Alfa_Gamma_linea.txt";
  const fs::path treno = uscita / "Alfa_Gamma_R1-.txt";
  ASSERT_TRUE(fs::exists(linea) && fs::exists(treno));
  const std::string prima = prova::leggi(linea);

  // Again without --force: refused, the sources as they were.
  prova::scrivi(treno, "a mano");
  // The train file now holds marker text, so a refused import can be seen to leave it alone; the
  // refusal reports the line source, and the exit status must be 73.
  r = importa({});
  EXPECT_EQ(r.stato, 73);
  EXPECT_NE(r.errori.find("Alfa_Gamma_linea.txt esiste gia' (--force per sostituirlo)"),
            std::string::npos)
      << r.errori;
  EXPECT_EQ(prova::leggi(treno), "a mano");
  // With --force both files are rewritten: the line source comes back byte for byte as the first
  // import wrote it, and the train file loses its marker.
  r = importa({"--force"});
  EXPECT_EQ(r.stato, 0) << r.errori;
  EXPECT_EQ(prova::leggi(linea), prima);
  EXPECT_NE(prova::leggi(treno), "a mano");

  // The sources compile with no message; view's page names every station.
  r = prova::avvia(SCENARIO_PROGRAMMA,
                   {"compile", "Alfa_Gamma", "R1", "-C", uscita.string(), "--view"}, c.percorso(),
                   appunti);
  // An empty stderr is what shows that the imported sources compile with no warning at all.
  EXPECT_EQ(r.stato, 0);
  EXPECT_EQ(r.errori, "");
  const std::string pagina = prova::leggi(uscita / "Alfa_Gamma_R1_vista.html");
  // The apostrophe is written as an HTML entity.
  for (const char* nome : {"<td>Alfa</td>", "<td>Be&#39;ta</td>", "<td>Gamma</td>"})
    EXPECT_NE(pagina.find(nome), std::string::npos) << nome;
}

// Each case is one bad import: it checks the exit status, a fragment of stderr, and that no line
// source is left in the output folder.
TEST(ProgrammaImporta, ErroriSenzaNullaScritto) {
  cartella_prova c;
  const fs::path estratto = c / "linea.osm";
  prova::scrivi_mappa(prova::costruisci(prova::linea_tipo()).mappa, estratto.string());
  const fs::path uscita = c / "scenario";
  const struct {
    std::vector<std::string> argomenti;
    int stato;
    std::string errore;
  } casi[] = {
      {{"import", estratto.string(), "--from", "Alfa", "--to", "Omega"},
       65,
       "compila_scenario: stazione sconosciuta: \"Omega\" (le piu' vicine nel file: "},
      {{"import", estratto.string(), "--from", "Alfa"},
       64,
       "compila_scenario: import vuole --from NOME e --to NOME\n"},
      {{"import", (c / "linea.txt").string(), "--from", "Alfa", "--to", "Gamma"},
       64,
       "formato sconosciuto per "},
      {{"import", estratto.string(), "--from", "Alfa", "--to", "Gamma", "--start", "25:00"},
       64,
       "valore non valido per --start: '25:00' (un'ora come 08:15)"},
      {{"import", (c / "manca.osm").string(), "--from", "Alfa", "--to", "Gamma"},
       2,
       "file inesistente"},
      {{"import", estratto.string(), "--from", "Alfa", "--to", "Gamma", "--elevation",
        estratto.string()},
       65,
       "il nome di un file di quota e' come N45E007.hgt"},
  };
  // The same --dir is appended to every case, so a case that did write anything would leave it
  // exactly where the check after it looks.
  for (const auto& k : casi) {
    std::vector<std::string> a = k.argomenti;
    a.push_back("--dir");
    a.push_back(uscita.string());
    const prova::esito_processo r = prova::avvia(SCENARIO_PROGRAMMA, a, c.percorso(), c.percorso());
    EXPECT_EQ(r.stato, k.stato) << r.errori;
    EXPECT_NE(r.errori.find(k.errore), std::string::npos) << r.errori;
    EXPECT_FALSE(fs::exists(uscita / "Alfa_Gamma_linea.txt"));
  }
}

}  // namespace
}  // namespace scenario::importa
