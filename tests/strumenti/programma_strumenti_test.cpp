// The authors' tools as a user runs them: the real program started with
// arguments in a directory of the test's own. export then compile gives the
// default run's compiled files; a wrong row is reported at its file, line and
// column and leaves earlier compiled files whole; inspect dumps every byte of
// a compiled file and refuses broken ones; draw writes SVG that a real
// renderer turns into pictures.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "compiler/uscita.h"
#include "strumenti/json_prova.h"
#include "strumenti/predefinito_prova.h"
#include "strumenti/processo_prova.h"
#include "strumenti/xml_prova.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using prova::leggi;
using prova::scrivi;

const nomi_file nomi = prova::nomi_predefiniti();

std::vector<std::string> compilati() {
  return {nomi.linea_compilata(), nomi.treno_compilato(), nomi.griglia_compilata()};
}

class banco_programma {
 public:
  banco_programma() {
    fs::create_directories(lavoro());
    fs::create_directories(programma());
    fs::copy_file(SCENARIO_PROGRAMMA, programma() / "compila_scenario");
  }

  // The tool, run in the working directory.
  prova::esito_processo strumento(const std::vector<std::string>& argomenti) const {
    return prova::avvia(SCENARIO_PROGRAMMA, argomenti, lavoro(), c_.percorso());
  }
  // The default run, from the copy in its own directory.
  prova::esito_processo predefinito() const {
    return prova::avvia(programma() / "compila_scenario", {}, lavoro(), c_.percorso());
  }

  fs::path lavoro() const { return c_ / "lavoro"; }
  fs::path programma() const { return c_ / "programma"; }
  fs::path operator/(const std::string& nome) const { return lavoro() / nome; }

  std::map<std::string, std::string> contenuti(const fs::path& cartella,
                                               const std::vector<std::string>& nomi) const {
    std::map<std::string, std::string> m;
    for (const std::string& n : nomi) {
      if (fs::is_regular_file(cartella / n)) m[n] = leggi(cartella / n);
    }
    return m;
  }

 private:
  prova::cartella_prova c_;
};

std::string sostituisci(std::string testo, const std::string& vecchio, const std::string& nuovo) {
  const size_t i = testo.find(vecchio);
  EXPECT_NE(i, std::string::npos) << vecchio;
  if (i != std::string::npos) testo.replace(i, vecchio.size(), nuovo);
  return testo;
}

// The default run's compiled files are the reference. Exporting the built-in sources and compiling
// them must reproduce those files byte for byte, both in the source folder and in a separate
// output folder.
TEST(ProgrammaStrumenti, EsportaPoiCompilaDannoIFileDellaRunPredefinita) {
  banco_programma b;
  // Run with no arguments from its own folder, the copy writes its compiled files beside itself.
  // All three must be there, or every later comparison would be against a partial map.
  ASSERT_EQ(b.predefinito().stato, 0);
  const auto attesi = b.contenuti(b.programma(), compilati());
  ASSERT_EQ(attesi.size(), 3u);

  // A successful export prints nothing, on either stream.
  const prova::esito_processo esporta = b.strumento({"export", "sorgenti"});
  EXPECT_EQ(esporta.stato, 0) << esporta.errori;
  EXPECT_EQ(esporta.uscita + esporta.errori, "");
  const auto sorgenti = b.contenuti(b / "sorgenti", {nomi.sorgente_linea(), nomi.sorgente_treno()});
  ASSERT_EQ(sorgenti.size(), 2u);

  // -C names the folder the sources are read from, and the compiled files are written there too
  // unless another output folder is given.
  const prova::esito_processo compila =
      b.strumento({"compile", nomi.nome_linea, nomi.nome_treno, "-C", "sorgenti"});
  EXPECT_EQ(compila.stato, 0) << compila.errori;
  EXPECT_EQ(compila.uscita + compila.errori, "");
  // Comparing maps checks both which compiled files exist and their bytes.
  EXPECT_EQ(b.contenuti(b / "sorgenti", compilati()), attesi);
  EXPECT_EQ(b.contenuti(b / "sorgenti", {nomi.sorgente_linea(), nomi.sorgente_treno()}), sorgenti)
      << "the sources stay";

  // The compiled files can go elsewhere, into a directory made for them.
  const prova::esito_processo altrove =
      b.strumento({"compile", "--dir=sorgenti", "--output-dir", "nuova/cartella", nomi.nome_linea,
                   nomi.nome_treno});
  // Here the options come before the names, in both the "--dir=" and the separate-argument form.
  // The nested output folder did not exist before this command.
  EXPECT_EQ(altrove.stato, 0) << altrove.errori;
  EXPECT_EQ(b.contenuti(b / "nuova/cartella", compilati()), attesi);
}

// A second export into the same folder must refuse, keep the user's edit, and replace it only when
// --force is given.
TEST(ProgrammaStrumenti, EsportaNonSostituisceSenzaForce) {
  banco_programma b;
  ASSERT_EQ(b.strumento({"export", "s"}).stato, 0);
  scrivi(b / "s" / nomi.sorgente_treno(), "il mio lavoro");
  const prova::esito_processo di_nuovo = b.strumento({"export", "s"});
  // All three sources exist from the first export, so all three are reported, in the order line,
  // train, documents. Each clash is reported, not just the first.
  EXPECT_EQ(di_nuovo.stato, 73);
  EXPECT_EQ(di_nuovo.errori, "compila_scenario: s/" + nomi.sorgente_linea() +
                                 " esiste gia' (--force per sostituirlo)\n" +
                                 "compila_scenario: s/" + nomi.sorgente_treno() +
                                 " esiste gia' (--force per sostituirlo)\n" +
                                 "compila_scenario: s/" + nomi.sorgente_documenti() +
                                 " esiste gia' (--force per sostituirlo)\n");
  EXPECT_EQ(leggi(b / "s" / nomi.sorgente_treno()), "il mio lavoro");
  EXPECT_EQ(b.strumento({"export", "--force", "s"}).stato, 0);
  // With --force, the train source goes back to exactly the text built from the default train
  // rows.
  EXPECT_EQ(leggi(b / "s" / nomi.sorgente_treno()), componi_testo(righe_treno()));
}

// Two files a command would write under one name (ASCII case ignored, as on
// Windows and on any folder copied there): refused as a usage error before
// anything is read or written.
TEST(ProgrammaStrumenti, DueUsciteConLoStessoNomeSiRifiutano) {
  // Each case is checked with only the exported sources present, so a refusal must come before any
  // compiled file or output folder appears.
  banco_programma b;
  ASSERT_EQ(b.strumento({"export", "s"}).stato, 0);
  // riga is the full argument list. An empty messaggio marks a case expected to fail for some
  // reason other than usage (status 64).
  const struct {
    std::vector<std::string> riga;
    std::string messaggio;
  } casi[] = {
      {{"compile", "Brossalenta_Morla", "linea", "-C", "s"},
       "due file da scrivere avrebbero lo stesso nome, Brossalenta_Morla_linea.dat: scegliere "
       "altri identificatori"},
      {{"compile", "Brossalenta_Morla", "LINEA", "-C", "s"},
       "due file da scrivere, Brossalenta_Morla_linea.dat e Brossalenta_Morla_LINEA.dat, "
       "sarebbero lo stesso file dove le maiuscole non contano: scegliere altri identificatori"},
      {{"compile", "x", "Linea", "-C", "s", "--output-dir", "o"},
       "due file da scrivere, x_linea.dat e x_Linea.dat, sarebbero lo stesso file dove le "
       "maiuscole non contano: scegliere altri identificatori"},
      {{"draw", "Brossalenta_Morla", "linea", "-C", "s", "-o", "o"},
       ""},  // the two drawings never share a name: this one fails on the missing files
  };
  for (const auto& caso : casi) {
    // riga[1] and riga[2] are the route and train names, which is what tells the cases apart in a
    // failure trace.
    SCOPED_TRACE(caso.riga[1] + " " + caso.riga[2]);
    const prova::esito_processo r = b.strumento(caso.riga);
    if (caso.messaggio.empty()) {
      // The draw case only has to avoid the usage status: its two drawing names never collide, so
      // it gets past the name check and then fails on compiled files that were never made.
      EXPECT_NE(r.stato, 64) << r.errori;
      continue;
    }
    EXPECT_EQ(r.stato, 64);
    EXPECT_EQ(r.errori, "compila_scenario: " + caso.messaggio +
                            "\nProvare 'compila_scenario --help' per maggiori informazioni.\n");
    // Nothing was compiled in this test, so the first case's clashing name must still be absent
    // afterwards.
    EXPECT_FALSE(fs::exists(b / "s" / "Brossalenta_Morla_linea.dat"));
    // The output folder named in the third case must not be created by a command that is refused.
    EXPECT_FALSE(fs::exists(b / "o"));
  }
}

// export and links: a link to nothing at a source name is a name taken (kept
// without --force, replaced by a plain file with it); a folder that is a link
// to nothing is named as such; export into the program's own folder warns
// that the next run without arguments overwrites and deletes those sources.
TEST(ProgrammaStrumenti, EsportaEICollegamenti) {
  // The dangling link occupies the line source's name, and nothing else is in the folder.
  banco_programma b;
  fs::create_directories(b / "s");
  fs::create_symlink("non_c_e", b / "s" / nomi.sorgente_linea());
  // Only the line source clashes, so only it is reported. The export still writes none of the
  // others, which the check on the train source confirms.
  const prova::esito_processo senza = b.strumento({"export", "s"});
  EXPECT_EQ(senza.stato, 73);
  EXPECT_EQ(senza.errori, "compila_scenario: s/" + nomi.sorgente_linea() +
                              " esiste gia' (--force per sostituirlo)\n");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(b / "s" / nomi.sorgente_linea())));
  EXPECT_FALSE(fs::exists(b / "s" / nomi.sorgente_treno()));
  // The link's target must not be created by the refused export, whether it is looked for in the
  // working folder or in s.
  EXPECT_FALSE(fs::exists(b / "non_c_e"));
  const prova::esito_processo con = b.strumento({"export", "--force", "s"});
  EXPECT_EQ(con.stato, 0) << con.errori;
  // symlink_status looks at the entry itself: after --force it is a plain file, so the link was
  // replaced rather than written through.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(b / "s" / nomi.sorgente_linea())));
  EXPECT_FALSE(fs::exists(b / "s" / "non_c_e"));

  // The export target is itself a link to nothing. That fails with status 2, and the message names
  // the missing target.
  fs::create_symlink("manca", b / "vuoto");
  const prova::esito_processo cartella = b.strumento({"export", "vuoto"});
  EXPECT_EQ(cartella.stato, 2);
  EXPECT_EQ(cartella.errori,
            "compila_scenario: vuoto: collegamento simbolico a una cartella inesistente (manca)\n");

  // The program's own folder is passed as an absolute path and both folder arguments point at
  // lavoro. The export still succeeds: the warning goes to standard error and the status stays 0.
  const prova::esito_processo qui =
      prova::avvia(b.programma() / "compila_scenario", {"export", b.programma().string()},
                   b.lavoro(), b.lavoro());
  EXPECT_EQ(qui.stato, 0) << qui.errori;
  EXPECT_EQ(qui.errori, "compila_scenario: avviso: " + b.programma().string() +
                            " e' la cartella del programma: la prossima esecuzione senza "
                            "argomenti\nsovrascrive questi sorgenti con quelli predefiniti e poi "
                            "li elimina\n");
  EXPECT_TRUE(fs::is_regular_file(b.programma() / nomi.sorgente_linea()));
}

// export --force replaces the two sources as one set: when the train-run
// source cannot be replaced, the author's line source is not replaced either.
TEST(ProgrammaStrumenti, EsportaForceSostituisceIDueSorgentiInsieme) {
  // The line source holds the user's text, and the train source's name is taken by a non-empty
  // folder.
  banco_programma b;
  fs::create_directories(b / "s");
  scrivi(b / "s" / nomi.sorgente_linea(), "la mia linea");
  fs::create_directory(b / "s" / nomi.sorgente_treno());
  scrivi(b / "s" / nomi.sorgente_treno() / "dentro", "x");
  const prova::esito_processo r = b.strumento({"export", "--force", "s"});
  // The folder cannot be replaced, so the whole export fails with status 2 and the line source
  // keeps the user's text.
  EXPECT_EQ(r.stato, 2);
  EXPECT_EQ(r.errori,
            "compila_scenario: s/" + nomi.sorgente_treno() + ": non e' un file regolare\n");
  EXPECT_EQ(leggi(b / "s" / nomi.sorgente_linea()), "la mia linea");
}

TEST(ProgrammaStrumenti, UnaRigaSbagliataDiceDoveENonToccaICompilati) {
  banco_programma b;
  // Export and a first compile make the compiled files that the failing compile must leave
  // untouched.
  ASSERT_EQ(b.strumento({"export", "s"}).stato, 0);
  // "-Cs" is the attached form of -C s.
  ASSERT_EQ(b.strumento({"compile", nomi.nome_linea, nomi.nome_treno, "-Cs"}).stato, 0);
  const auto prima = b.contenuti(b / "s", compilati());
  // The second signal moved onto the first one's cell.
  const fs::path treno = b / "s" / nomi.sorgente_treno();
  // This edits the second signal's row, so it lands at 10700, where the first signal already is.
  // sostituisci flags a failure if that row text is no longer in the default source.
  const std::string sbagliato = sostituisci(leggi(treno), "segnale,   11450,", "segnale,   10700,");
  scrivi(treno, sbagliato);

  const prova::esito_processo r =
      b.strumento({"compile", nomi.nome_linea, nomi.nome_treno, "-C", "s"});

  // A source fault gives status 3. The error and the note each point to a file, row and column
  // (rows 47 and 46, column 1), followed by the row itself and a caret. Cell 215 is the cell of
  // the object at 10700 m.
  EXPECT_EQ(r.stato, 3);
  EXPECT_EQ(r.uscita, "");
  EXPECT_EQ(r.errori,
            "s/" + nomi.sorgente_treno() +
                ":47:1: errore 16: segnale su una cella occupata\n"
                "segnale,   10700,   2, 3, 1,  0, 0,    0,  0,0,0, 240\n"
                "^\n"
                "s/" +
                nomi.sorgente_treno() +
                ":46:1: nota: la cella 215 (oggetto a 10700 m) e' gia' occupata da un segnale, "
                "posto da questa riga\n"
                "segnale,   10700,   1, 3, 1,  0, 0,    0,  0,0,0, 0\n"
                "^\n"
                "compila_scenario: nessun file compilato scritto\n");
  EXPECT_EQ(b.contenuti(b / "s", compilati()), prima) << "earlier compiled files stay whole";
  EXPECT_EQ(leggi(treno), sbagliato) << "the source stays";
  // The failed compile must leave no stray file with the ".nuovo" extension in the folder.
  for (const auto& v : fs::directory_iterator(b / "s"))
    EXPECT_NE(v.path().extension(), ".nuovo") << v.path();
}

// Missing, empty or wrongly typed inputs give status 2, naming the file and the reason.
TEST(ProgrammaStrumenti, SorgentiOCartelleMancanti) {
  banco_programma b;
  fs::create_directories(b / "vuota");
  // A missing or empty source is named with its reason: a disk failure.
  const prova::esito_processo senza = b.strumento({"compile", "L", "T", "-C", "vuota"});
  EXPECT_EQ(senza.stato, 2);
  // The system's own error text follows the path, and the line source is looked for first.
  EXPECT_EQ(senza.errori, "compila_scenario: vuota/L_linea.txt: No such file or directory\n");
  // A line source with CRLF endings, enough to get past the line source so that the train source
  // is looked for next.
  std::ofstream(b / "vuota" / "L_linea.txt") << "[generale]\r\nlunghezza percorso, 10000\r\n";
  const prova::esito_processo senza_treno = b.strumento({"compile", "L", "T", "-C", "vuota"});
  EXPECT_EQ(senza_treno.stato, 2);
  EXPECT_EQ(senza_treno.errori, "compila_scenario: vuota/L_T-.txt: No such file or directory\n");
  // Creating the stream and flushing it leaves a zero-byte train source, which is reported as
  // empty rather than as missing.
  std::ofstream(b / "vuota" / "L_T-.txt").flush();
  const prova::esito_processo vuoto = b.strumento({"compile", "L", "T", "-C", "vuota"});
  EXPECT_EQ(vuoto.stato, 2);
  EXPECT_EQ(vuoto.errori, "compila_scenario: vuota/L_T-.txt: file vuoto\n");
  fs::remove(b / "vuota" / "L_linea.txt");
  fs::remove(b / "vuota" / "L_T-.txt");
  const prova::esito_processo nessuna = b.strumento({"compile", "L", "T", "-C", "non_esiste"});
  EXPECT_EQ(nessuna.stato, 2);
  EXPECT_EQ(nessuna.errori, "compila_scenario: non_esiste: cartella inesistente\n");
  // draw reads compiled files, so with only sources present it stops at the missing compiled line
  // file.
  const prova::esito_processo disegno = b.strumento({"draw", "L", "T", "-C", "vuota"});
  EXPECT_EQ(disegno.stato, 2);
  EXPECT_EQ(disegno.errori, "compila_scenario: vuota/L_linea.dat: No such file or directory\n");

  // A pipe where a file should be is refused, never read (it could be endless).
  ASSERT_EQ(mkfifo((b / "vuota" / "L_T.sim").c_str(), 0600), 0);
  // The three commands reach the same pipe name, and each must refuse it with the same message and
  // status 2.
  for (const std::vector<std::string>& riga :
       {std::vector<std::string>{"draw", "L", "T", "-C", "vuota"},
        {"compile", "L", "T", "-C", "vuota"},
        {"inspect", "vuota/L_T.sim"}}) {
    const prova::esito_processo r = b.strumento(riga);
    EXPECT_EQ(r.stato, 2) << riga.front();
    EXPECT_EQ(r.errori, "compila_scenario: vuota/L_T.sim: non e' un file regolare\n")
        << riga.front();
  }
}

// Every stored field of every cell is in the JSON of --all: the bytes come
// back from it.
std::string griglia_dal_json(const std::string& json) {
  std::vector<cella> celle;
  std::istringstream righe(json);
  for (std::string riga; std::getline(righe, riga);) {
    if (riga.rfind("{\"indice\":", 0) != 0) continue;
    // stol parses the digits after the key and stops at the following comma. A missing key gives
    // -99999 instead of throwing, and that value is narrowed like the others.
    const auto campo = [&riga](const char* nome) {
      const std::string chiave = "\"" + std::string(nome) + "\":";
      const size_t i = riga.find(chiave);
      return i == std::string::npos ? -99999L : std::stol(riga.substr(i + chiave.size()));
    };
    cella c;
    c.tipo_cella = static_cast<uint8_t>(campo("tipo_cella"));
    c.valore1 = static_cast<int16_t>(campo("valore1"));
    c.valore2 = static_cast<int16_t>(campo("valore2"));
    c.valore3 = static_cast<int16_t>(campo("valore3"));
    c.valore4 = static_cast<int16_t>(campo("valore4"));
    c.tempo_segnale = static_cast<uint8_t>(campo("tempo_segnale"));
    c.avvicinamento = static_cast<uint8_t>(campo("avvicinamento"));
    c.tipo_montagna = static_cast<uint8_t>(campo("tipo_montagna"));
    c.vel_limite = static_cast<uint8_t>(campo("vel_limite"));
    c.pendenza = static_cast<uint8_t>(campo("pendenza"));
    c.aderenza = static_cast<uint8_t>(campo("aderenza"));
    celle.push_back(c);
  }
  return immagine_griglia(celle);
}

// inspect either dumps every byte of a compiled file or refuses a broken one with the offset of
// the fault and status 65.
TEST(ProgrammaStrumenti, IspezionaTuttoORifiutaConLOffset) {
  banco_programma b;
  ASSERT_EQ(b.strumento({"export", "s"}).stato, 0);
  ASSERT_EQ(b.strumento({"compile", nomi.nome_linea, nomi.nome_treno, "-C", "s"}).stato, 0);
  const std::string griglia = "s/" + nomi.griglia_compilata();

  const prova::esito_processo tutto = b.strumento({"inspect", "--json", "--all", griglia});
  EXPECT_EQ(tutto.stato, 0) << tutto.errori;
  // The grid rebuilt from the --all JSON must equal the file on disk.
  EXPECT_EQ(griglia_dal_json(tutto.uscita), leggi(b / griglia));

  // What is at km 10.7: the signal of the built-in route there, and nothing else.
  const prova::esito_processo testo =
      b.strumento({"inspect", griglia, "--from", "10.7", "--to=10,7"});
  EXPECT_EQ(testo.stato, 0) << testo.errori;
  EXPECT_EQ(testo.uscita,
            "griglia " + griglia +
                ": 2061 celle\n"
                "cella 215 (oggetto a 10700 m, profili da 10750 a 10800 m), km 10.700: segnale "
                "s1d1 30, s2d2 10, s3d3 0, "
                "rapp*10+sx*3+dx 3, tempo 0; limite 80 km/h, pendenza 21 per mille, aderenza 90, "
                "montagna 1\n");

  const prova::esito_processo json =
      b.strumento({"inspect", "--json", "s/" + nomi.treno_compilato()});
  EXPECT_EQ(json.stato, 0);
  EXPECT_EQ(
      json.uscita.rfind(
          "{\"file\":\"s/" + nomi.treno_compilato() + "\",\"tipo\":\"tabella\",\"righe\":[", 0),
      0u);

  // Cutting the file at 30001 bytes leaves cell 2000 with 1 of its 15 bytes. Cells are 15 bytes
  // each from offset 0, so 2000 × 15 = 30000 is where that cell starts, which is the reported
  // offset.
  scrivi(b / "tronca.dat", leggi(b / griglia).substr(0, 30001));
  // The first row's name length is read as 65535 from the 0xFF bytes. 34 + 65535 bytes are then
  // needed where 5000 exist.
  scrivi(b / "spazzatura.sim", std::string(5000, '\xFF'));
  // Read as a plan, the first two 0x07 bytes give 0x0707 = 1799 as the value type.
  scrivi(b / "spazzatura.bin", std::string(7, '\x07'));
  // A folder with a file-like name is refused as not a regular file rather than read.
  fs::create_directories(b / "cartella.dat");
  const struct {
    std::vector<std::string> riga;
    int stato;
    std::string errori;
  } casi[] = {
      {{"inspect", "tronca.dat"},
       65,
       "compila_scenario: tronca.dat: file non valido (griglia) all'offset 30000: cella 2000 "
       "troncata: 1 byte su 15\n"},
      {{"inspect", "spazzatura.sim"},
       65,
       "compila_scenario: spazzatura.sim: file non valido (tabella) all'offset 0: riga 0 troncata: "
       "5000 byte dove "
       "ne servono 34 + 65535 (nome di 65535 byte)\n"},
      {{"inspect", "--kind=plan", "spazzatura.bin"},
       65,
       "compila_scenario: spazzatura.bin: file non valido (piano) all'offset 0: tipo di valore "
       "sconosciuto 1799 "
       "(ammessi 0, 2 e 5)\n"},
      {{"inspect", "spazzatura.bin"},
       64,
       "compila_scenario: tipo di file sconosciuto per spazzatura.bin: usare "
       "--kind=plan|table|grid\n"
       "Provare 'compila_scenario --help' per maggiori informazioni.\n"},
      {{"inspect", "manca.dat"}, 2, "compila_scenario: manca.dat: No such file or directory\n"},
      {{"inspect", "cartella.dat"}, 2, "compila_scenario: cartella.dat: non e' un file regolare\n"},
  };
  // Every refusal writes nothing to standard output.
  for (const auto& c : casi) {
    SCOPED_TRACE(c.riga.back());
    const prova::esito_processo r = b.strumento(c.riga);
    EXPECT_EQ(r.stato, c.stato);
    EXPECT_EQ(r.errori, c.errori);
    EXPECT_EQ(r.uscita, "");
  }
}

// The two SVG files must be well-formed XML. When rsvg-convert is on the PATH, each must also
// render to a real picture.
TEST(ProgrammaStrumenti, DisegnaSvgBenFormatiCheUnRenderizzatoreDisegna) {
  banco_programma b;
  ASSERT_EQ(b.strumento({"export", "s"}).stato, 0);
  ASSERT_EQ(b.strumento({"compile", nomi.nome_linea, nomi.nome_treno, "-C", "s"}).stato, 0);
  const prova::esito_processo r =
      b.strumento({"draw", nomi.nome_linea, nomi.nome_treno, "-C", "s", "-o", "disegni"});
  ASSERT_EQ(r.stato, 0) << r.errori;
  EXPECT_EQ(r.uscita + r.errori, "");
  const std::vector<std::string> svg = {nomi.pianta(), nomi.profilo()};
  for (const std::string& nome : svg)
    EXPECT_EQ(prova::errore_xml(leggi(b / "disegni" / nome)), "") << nome;

  // sul_percorso returns an empty path when the program is not found, and the rendering half is
  // then skipped.
  const fs::path rsvg = prova::sul_percorso("rsvg-convert");
  if (rsvg.empty()) GTEST_SKIP() << "rsvg-convert is not installed (Debian: librsvg2-bin)";
  for (const std::string& nome : svg) {
    SCOPED_TRACE(nome);
    const fs::path png = b / "disegni" / (nome + ".png");
    const prova::esito_processo c =
        prova::avvia(rsvg, {nome, "-o", png.string()}, b / "disegni", b / "disegni");
    EXPECT_EQ(c.stato, 0) << c.errori;
    ASSERT_TRUE(fs::exists(png));
    // A PNG file starts with one byte and then the letters "PNG", hence substr(1, 3).
    EXPECT_EQ(leggi(png).substr(1, 3), "PNG");
    EXPECT_GT(fs::file_size(png), 10000u) << "a picture, not an empty canvas";
  }
}

// A plan of 20 bytes with x = 1e17 once made draw loop for ever on its axis
// ticks: now it is refused at once as malformed, and nothing is drawn.
TEST(ProgrammaStrumenti, DisegnaRifiutaCoordinateAssurde) {
  // The source folder is fully compiled first, so draw reaches the doctored plan rather than
  // stopping on a missing file.
  banco_programma b;
  ASSERT_EQ(b.strumento({"export", "s"}).stato, 0);
  ASSERT_EQ(b.strumento({"compile", nomi.nome_linea, nomi.nome_treno, "-C", "s"}).stato, 0);
  tracciato p;
  p.crea(1);
  p.imposta_doppio(0, 0, 1e17);
  p.imposta_intero(1, 0, 0);
  p.imposta_intero(0, 1, 0);
  const std::string piano = immagine_linea(p);
  // A one-point plan serialises to 20 bytes. Checking the size makes sure the doctored file is a
  // complete, valid-sized plan.
  ASSERT_EQ(piano.size(), 20u);
  // This overwrites only the compiled line file, leaving the other compiled files in place.
  std::ofstream(b / "s" / nomi.linea_compilata(), std::ios::binary) << piano;
  const prova::esito_processo r =
      b.strumento({"draw", nomi.nome_linea, nomi.nome_treno, "-C", "s", "-o", "disegni"});
  // The coordinate is refused as malformed (65), and the drawing folder is left without a plan
  // picture.
  EXPECT_EQ(r.stato, 65);
  EXPECT_EQ(r.errori, "compila_scenario: s/" + nomi.linea_compilata() +
                          ": file non valido (piano) all'offset 0: coordinata x del punto 0 "
                          "(metro 0) assurda: 1e+17 m (ammesse fino a 10000000 m dall'origine)\n");
  EXPECT_FALSE(fs::exists(b / "disegni" / nomi.pianta()));
}

TEST(ProgrammaStrumenti, AiutoVersioneERigheSbagliate) {
  banco_programma b;
  // SCENARIO_VERSIONE is joined to the literal at compile time, so the test checks the exact
  // version the program was built with.
  const prova::esito_processo versione = b.strumento({"--version"});
  EXPECT_EQ(versione.stato, 0);
  EXPECT_EQ(versione.uscita, "compila_scenario " SCENARIO_VERSIONE "\n");
  // --help after a command still prints the usage text, with status 0.
  const prova::esito_processo aiuto = b.strumento({"compile", "--help"});
  EXPECT_EQ(aiuto.stato, 0);
  EXPECT_EQ(aiuto.uscita.rfind("Uso: compila_scenario\n", 0), 0u);
  // An unknown option gives status 64 with the help hint on standard error and nothing on standard
  // output.
  const prova::esito_processo sbagliata = b.strumento({"--xyz"});
  EXPECT_EQ(sbagliata.stato, 64);
  EXPECT_EQ(sbagliata.uscita, "");
  EXPECT_EQ(sbagliata.errori,
            "compila_scenario: opzione sconosciuta: --xyz\n"
            "Provare 'compila_scenario --help' per maggiori informazioni.\n");
}

// explain and the diagnostics' options: a known id explained on standard
// output; an unknown one, or a wrong format or limit, a usage error (64).
TEST(ProgrammaStrumenti, SpiegaEOpzioniDeiDiagnostici) {
  banco_programma b;
  const prova::esito_processo spiega = b.strumento({"explain", "stazioni-vicine"});
  EXPECT_EQ(spiega.stato, 0);
  EXPECT_EQ(spiega.uscita.rfind("stazioni-vicine (errore 22): ", 0), 0u) << spiega.uscita;
  EXPECT_NE(spiega.uscita.find("\nSbagliato:\n"), std::string::npos);
  // A misspelt id gets the nearest known id as a suggestion, then the list of known ids.
  const prova::esito_processo ignoto = b.strumento({"explain", "stazioni-vicni"});
  EXPECT_EQ(ignoto.stato, 64);
  EXPECT_EQ(ignoto.uscita, "");
  EXPECT_EQ(ignoto.errori.rfind("compila_scenario: id sconosciuto: 'stazioni-vicni' (forse: "
                                "stazioni-vicine)\nId conosciuti:\n  lunghezza-eccessiva ",
                                0),
            0u)
      << ignoto.errori;
  const struct {
    std::vector<std::string> argomenti;
    std::string errore;
  } sbagliate[] = {
      {{"compile", "L", "T", "-W", "segnale-ocupato"},
       "compila_scenario: -W: id sconosciuto: 'segnale-ocupato' (forse: segnale-occupato)\n"},
      {{"compile", "L", "T", "--deny=x\x1B[2J"},
       "compila_scenario: --deny: id sconosciuto: 'x\\x1B[2J'\n"},
      {{"compile", "L", "T", "--diagnostics-format=xml"},
       "compila_scenario: valore non valido per --diagnostics-format: 'xml' (ammessi: text, "
       "json, sarif)\n"},
      {{"compile", "L", "T", "--max-diagnostics=-1"},
       "compila_scenario: valore non valido per --max-diagnostics: '-1' (un numero intero, 0 "
       "per nessun limite)\n"},
      {{"compile", "L", "T", "--watch", "--diagnostics-format=json"},
       "compila_scenario: l'opzione --diagnostics-format=json non vale con --watch\n"},
  };
  // Each bad option line is a usage error, followed by the same hint line.
  for (const auto& c : sbagliate) {
    const prova::esito_processo e = b.strumento(c.argomenti);
    EXPECT_EQ(e.stato, 64) << c.errore;
    EXPECT_EQ(e.errori,
              c.errore + "Provare 'compila_scenario --help' per maggiori informazioni.\n");
  }
}

// A compile's JSON document on standard output, the lines about the files on
// standard error; -A all compiles a source with warnings as it stands.
TEST(ProgrammaStrumenti, CompilaInJsonSullUscitaStandard) {
  banco_programma b;
  ASSERT_EQ(b.strumento({"export", "s"}).stato, 0);
  const fs::path treno = b / "s" / nomi.sorgente_treno();
  // A limit not a multiple of 5: a warning.
  scrivi(treno, sostituisci(leggi(treno), "velocita,   24600,    40", "velocita,   24600,    42"));
  const prova::esito_processo json = b.strumento({"compile", nomi.nome_linea, nomi.nome_treno, "-C",
                                                  "s", "-o", "j", "--diagnostics-format=json"});
  EXPECT_EQ(json.stato, 0);
  EXPECT_EQ(json.errori, "");
  // Standard output must parse as JSON and hold the warning's code, while standard error stays
  // empty.
  ASSERT_EQ(prova::errore_json(json.uscita), "") << json.uscita;
  EXPECT_NE(json.uscita.find("\"code\": \"avviso-sorgente\""), std::string::npos) << json.uscita;
  // With -D all, the warning counts as an error: status 3, and no compiled train file in n.
  const prova::esito_processo negato =
      b.strumento({"compile", nomi.nome_linea, nomi.nome_treno, "-C", "s", "-o", "n", "-D", "all"});
  EXPECT_EQ(negato.stato, 3);
  EXPECT_FALSE(fs::exists(b / "n" / nomi.treno_compilato()));
  // With -A all added after -D all, the same source compiles with status 0 and nothing on standard
  // error.
  const prova::esito_processo permesso =
      b.strumento({"compile", nomi.nome_linea, nomi.nome_treno, "-C", "s", "-o", "a", "-D", "all",
                   "-A", "all"});
  EXPECT_EQ(permesso.stato, 0);
  EXPECT_EQ(permesso.errori, "");
  // Both folders were compiled from the same source, so the diagnostic format and the deny/allow
  // options must not change the compiled bytes.
  EXPECT_EQ(b.contenuti(b / "a", compilati()), b.contenuti(b / "j", compilati()));
}

}  // namespace
}  // namespace scenario

#endif  // _WIN32
