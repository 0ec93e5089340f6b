// The command line of the authors' tools: what each line asks for, and the
// one-line reason a wrong line is refused (status 64, a hint to --help).
#include "driver/opzioni.h"

#include <gtest/gtest.h>

#include <sstream>

#include "driver/comandi.h"

namespace scenario {
namespace {

// The command word; "help" and "version" for those two.
struct caso_buono {
  // riga is the argument list as handed to interpreta_opzioni, with no program name in front; the
  // fields after it are what the parse must yield, with {} standing for an option that was not
  // given.
  std::vector<std::string> riga;
  std::string cosa;
  std::vector<std::string> operandi;
  // Filled by --dir d, --dir=d, -C d or the joined -Cd alike, as the cases below show.
  std::optional<std::string> cartella;
  // Filled by -o, by --output-dir= and by --out, which is accepted as a unique prefix of
  // --output-dir.
  std::optional<std::string> cartella_uscita;
  // The value of --kind, given either as --kind=grid or as --kind plan.
  std::optional<std::string> tipo;
  bool json;
  // Set by -f or by --force, in any position on the line.
  bool forza;
};

// Wraps each word in brackets so a trace shows where words start and end, empty ones included:
// {"compile", "L"} gives "[compile][L]".
std::string unita(const std::vector<std::string>& r) {
  std::string s;
  for (const std::string& p : r) s += "[" + p + "]";
  return s;
}

// Options may come before, between or after the operands. A word after -- stays an operand even
// when it begins with a dash, and a lone - is an operand. Short flags may be bundled (-fh) and
// long names shortened to a unique prefix (--vers). --help wins over a command even when that
// command lacks operands, and over an unknown option that comes after it.
TEST(Opzioni, RigheCheChiedonoQualcosa) {
  const std::vector<caso_buono> casi = {
      {{"compile", "L", "T"}, "compile", {"L", "T"}, {}, {}, {}, false, false},
      {{"compile", "L", "T", "--dir", "d"}, "compile", {"L", "T"}, "d", {}, {}, false, false},
      {{"compile", "--dir=d", "L", "T"}, "compile", {"L", "T"}, "d", {}, {}, false, false},
      {{"-Cd", "compile", "L", "T"}, "compile", {"L", "T"}, "d", {}, {}, false, false},
      {{"compile", "L", "-C", "d", "T", "-o", "u"},
       "compile",
       {"L", "T"},
       "d",
       "u",
       {},
       false,
       false},
      {{"draw", "--out", "u", "L", "T"}, "draw", {"L", "T"}, {}, "u", {}, false, false},
      {{"draw", "L", "T", "--output-dir=u/v"}, "draw", {"L", "T"}, {}, "u/v", {}, false, false},
      {{"inspect", "f.dat", "--json", "--kind=grid"},
       "inspect",
       {"f.dat"},
       {},
       {},
       "grid",
       true,
       false},
      {{"inspect", "--kind", "plan", "f.bin"}, "inspect", {"f.bin"}, {}, {}, "plan", false, false},
      {{"inspect", "--", "-strano.dat"}, "inspect", {"-strano.dat"}, {}, {}, {}, false, false},
      {{"inspect", "-"}, "inspect", {"-"}, {}, {}, {}, false, false},
      {{"export", "d", "-f"}, "export", {"d"}, {}, {}, {}, false, true},
      {{"export", "--force", "d"}, "export", {"d"}, {}, {}, {}, false, true},
      {{"--help"}, "help", {}, {}, {}, {}, false, false},
      {{"-h"}, "help", {}, {}, {}, {}, false, false},
      {{"compile", "L", "--help"}, "help", {}, {}, {}, {}, false, false},
      {{"--help", "--xyz"}, "help", {}, {}, {}, {}, false, false},
      {{"-fh"}, "help", {}, {}, {}, {}, false, false},
      {{"--version"}, "version", {}, {}, {}, {}, false, false},
      {{"--vers", "draw"}, "version", {}, {}, {}, {}, false, false},
  };
  for (const caso_buono& c : casi) {
    SCOPED_TRACE(unita(c.riga));
    // The option rules come from tabella_comandi, so which options each command accepts is read
    // from the same table that builds the help.
    const esito_opzioni e = interpreta_opzioni(c.riga, tabella_comandi());
    ASSERT_TRUE(e.r.has_value()) << e.errore;
    // Help and version are looked at before the command; an empty string would mean a result with
    // none of the three, which no good case expects.
    const std::string cosa = e.r->aiuto      ? "help"
                             : e.r->versione ? "version"
                             : e.r->comando  ? std::string(e.r->comando->parola)
                                             : "";
    EXPECT_EQ(cosa, c.cosa);
    // A help or version result carries no operands even when the line had some, as in compile L
    // --help.
    EXPECT_EQ(e.r->operandi, c.operandi);
    EXPECT_EQ(e.r->cartella, c.cartella);
    EXPECT_EQ(e.r->cartella_uscita, c.cartella_uscita);
    EXPECT_EQ(e.r->tipo, c.tipo);
    EXPECT_EQ(e.r->json, c.json);
    EXPECT_EQ(e.r->forza, c.forza);
  }
}

// Each refused line gives no result and exactly this message. Parsing stops at the first fault:
// --xyz before --help is reported, while --help before --xyz is help. Inside a bundle such as -fx
// the unknown letter is named, and --xyz=1 is named without its value. Command words are
// case-sensitive. The operand count says "argomento" for one and "argomenti" otherwise. An empty
// --dir= has its own message, but an empty --to= goes through the kilometre check and is quoted as
// ''.
TEST(Opzioni, RigheSbagliate) {
  const struct {
    std::vector<std::string> riga;
    std::string errore;
  } casi[] = {
      {{"--xyz"}, "opzione sconosciuta: --xyz"},
      {{"compile", "L", "T", "--xyz=1"}, "opzione sconosciuta: --xyz"},
      {{"-x"}, "opzione sconosciuta: -x"},
      {{"-fx"}, "opzione sconosciuta: -x"},
      {{"--xyz", "--help"}, "opzione sconosciuta: --xyz"},
      {{"frobnicate"}, "comando sconosciuto: frobnicate"},
      {{"Compile", "L", "T"}, "comando sconosciuto: Compile"},
      {{"--json"},
       "comando mancante (export, compile, inspect, draw, view, explain, import o lsp)"},
      {{"compile", "L"}, "compile vuole LINEA TRENO (1 argomento dato)"},
      {{"draw", "L", "T", "U"}, "draw vuole LINEA TRENO (3 argomenti dati)"},
      {{"export"}, "export vuole CARTELLA (0 argomenti dati)"},
      {{"compile", "L", "T", "--dir"}, "l'opzione --dir richiede un argomento"},
      {{"compile", "L", "T", "-C"}, "l'opzione -C richiede un argomento"},
      {{"compile", "L", "T", "--dir="}, "l'opzione --dir richiede un argomento non vuoto"},
      {{"compile", "L", "T", "--json"}, "l'opzione --json non vale per compile"},
      {{"export", "d", "-C", "x"}, "l'opzione -C non vale per export"},
      {{"inspect", "f", "--force"}, "l'opzione --force non vale per inspect"},
      {{"inspect", "f", "--json=1"}, "l'opzione --json non accetta argomenti"},
      {{"inspect", "f", "--kind=foo"},
       "valore non valido per --kind: 'foo' (ammessi: plan, table, grid)"},
      {{"inspect", "f", "--from=trenta"},
       "valore non valido per --from: 'trenta' (chilometri, come 30 o 30.5)"},
      {{"inspect", "f", "--to", "3km"},
       "valore non valido per --to: '3km' (chilometri, come 30 o 30.5)"},
      {{"inspect", "f", "--to="}, "valore non valido per --to: '' (chilometri, come 30 o 30.5)"},
      {{"compile", "L", "T", "--all"}, "l'opzione --all non vale per compile"},
      {{"draw", "L", "T", "--from", "3"}, "l'opzione --from non vale per draw"},
      {{"inspect", "f", "--f", "3"}, "opzione ambigua: --f"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(unita(c.riga));
    const esito_opzioni e = interpreta_opzioni(c.riga, tabella_comandi());
    EXPECT_FALSE(e.r.has_value());
    EXPECT_EQ(e.errore, c.errore);
  }
}

// -a sets tutto, while --from and --to keep their text exactly as typed, comma included; turning
// that text into metres is left to metri_da_km.
TEST(Opzioni, IlTrattoEIlTuttoDiInspect) {
  const esito_opzioni e = interpreta_opzioni(
      {"inspect", "f.dat", "--from=30", "-a", "--to", "31,5"}, tabella_comandi());
  ASSERT_TRUE(e.r.has_value()) << e.errore;
  EXPECT_TRUE(e.r->tutto);
  EXPECT_EQ(e.r->da_km, "30");
  EXPECT_EQ(e.r->a_km, "31,5");

  // metri_da_km accepts an optional sign and either a point or a comma as the decimal mark, then
  // multiplies by 1000: "30,5" gives 30500 and "-0.05" gives -50. Empty text, a dangling exponent,
  // nan, inf, a trailing space and a second mark all give nullopt.
  const struct {
    const char* testo;
    std::optional<double> metri;
  } km[] = {{"30", 30000},
            {"30.5", 30500},
            {"30,5", 30500},
            {"-0.05", -50},
            {"0", 0},
            {"", std::nullopt},
            {"3e", std::nullopt},
            {"nan", std::nullopt},
            {"inf", std::nullopt},
            {"1 ", std::nullopt},
            {"30.5.1", std::nullopt}};
  for (const auto& k : km) EXPECT_EQ(metri_da_km(k.testo), k.metri) << k.testo;

  // A stretch that ends before it begins is a usage error, not an empty dump.
  std::ostringstream out;
  std::ostringstream err;
  // The check that --from is not past --to happens in esegui_comando, after parsing succeeds: 31
  // km lies beyond 30.5 km, so the result is uscita_uso, nothing goes to out, and err gets the
  // message and the --help hint.
  EXPECT_EQ(esegui_comando({"inspect", "x.dat", "--from", "31", "--to", "30.5"}, out, err),
            uscita_uso);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(),
            "compila_scenario: --from 31 sta oltre --to 30.5\n"
            "Provare 'compila_scenario --help' per maggiori informazioni.\n");
}

// The help is made from the tables: every command with its operands and
// first line of help, every option a command accepts, every exit status.
TEST(Opzioni, LAiutoVieneDalleTabelle) {
  // Each command's head is searched with two spaces on either side, its operands joined by single
  // spaces, as in "  compile LINEA TRENO  ". After that come the first line of its own help and
  // each option it accepts, written as --name.
  const std::string aiuto = testo_aiuto(tabella_comandi());
  for (const descrizione_comando& c : tabella_comandi()) {
    std::string testa = std::string(c.parola);
    for (std::string_view o : c.operandi) testa += " " + std::string(o);
    EXPECT_NE(aiuto.find("  " + testa + "  "), std::string::npos) << testa;
    // When aiuto has no newline, find returns npos and substr then takes the whole text.
    const std::string_view prima = c.aiuto.substr(0, c.aiuto.find('\n'));
    EXPECT_NE(aiuto.find(std::string(prima)), std::string::npos) << prima;
    for (std::string_view o : c.opzioni)
      EXPECT_NE(aiuto.find("--" + std::string(o)), std::string::npos) << o;
    // Every table entry must carry a function to run, or esegui_comando would have nothing to call
    // for that word.
    EXPECT_NE(c.esegui, nullptr) << c.parola;
  }
  for (const significato_uscita& u : significati_uscita) {
    // A status is right-aligned in four columns and followed by two spaces, so status 64 is
    // searched for as "  64  ".
    const std::string numero = std::to_string(u.stato);
    EXPECT_NE(aiuto.find(std::string(4 - numero.size(), ' ') + numero + "  "), std::string::npos)
        << u.stato;
  }
  // Continuation lines stand in the column of the first.
  EXPECT_NE(aiuto.find("  -o, --output-dir=CARTELLA         compile, draw, view: cartella dei "
                       "file scritti, creata\n" +
                       std::string(36, ' ') + "se manca"),
            std::string::npos)
      << aiuto;
}

// --help prints exactly testo_aiuto on out, nothing on err, and returns 0.
TEST(Opzioni, AiutoVersioneEErroriDalComando) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(esegui_comando({"--help"}, out, err), 0);
  EXPECT_EQ(out.str(), testo_aiuto(tabella_comandi()));
  EXPECT_EQ(err.str(), "");
  // The commands with their operands, the long options and the statuses 64, 65 and 73 must all
  // appear somewhere in the help text.
  for (const char* parola :
       {"export CARTELLA", "compile LINEA TRENO", "inspect FILE", "draw LINEA TRENO", "--dir",
        "--output-dir", "--force", "--json", "--kind", "--help", "--version", "64", "65", "73"}) {
    EXPECT_NE(testo_aiuto(tabella_comandi()).find(parola), std::string::npos) << parola;
  }

  std::ostringstream versione;
  EXPECT_EQ(esegui_comando({"--version"}, versione, err), 0);
  // rfind at position 0 only matches a prefix, so the version line has to begin with the program
  // name and a space.
  EXPECT_EQ(versione.str().rfind("compila_scenario ", 0), 0u);
  EXPECT_NE(versione.str(), "compila_scenario 0.0.0\n") << "the version comes from the project";

  std::ostringstream niente;
  std::ostringstream errore;
  // Through esegui_comando an unknown option gives uscita_uso and prints nothing on out; err gets
  // the parse message, prefixed with the program name, and the same --help hint.
  EXPECT_EQ(esegui_comando({"--xyz"}, niente, errore), uscita_uso);
  EXPECT_EQ(niente.str(), "");
  EXPECT_EQ(errore.str(),
            "compila_scenario: opzione sconosciuta: --xyz\n"
            "Provare 'compila_scenario --help' per maggiori informazioni.\n");
}

// The line name becomes part of file names, so an empty one, or one with a slash, a backslash or a
// NUL byte, is a usage error whose message begins by quoting it.
TEST(Opzioni, IdentificatoriCheNominanoAltreCartelle) {
  for (const std::string& id :
       std::vector<std::string>{"", "a/b", "a\\b", std::string("a\0b", 3)}) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(esegui_comando({"compile", id, "T"}, out, err), uscita_uso) << id;
    EXPECT_EQ(err.str().rfind("compila_scenario: identificatore non valido: '", 0), 0u)
        << err.str();
  }
}

}  // namespace
}  // namespace scenario

namespace scenario {
namespace {

// --serve takes its port only as --serve=PORT: alone it serves on a port the
// system picks, and the next word stays an operand.
TEST(Opzioni, LaPortaFacoltativaDiServe) {
  // porta is "" for --serve given without a port, and nullopt for a refused line; an empty errore
  // means the line was accepted.
  const struct {
    std::vector<std::string> riga;
    std::optional<std::string> porta;
    std::string errore;
  } casi[] = {
      {{"compile", "L", "T", "--watch", "--serve"}, "", ""},
      {{"compile", "L", "T", "--watch", "--serve=8080"}, "8080", ""},
      {{"compile", "L", "T", "--watch", "--serve=0"}, "0", ""},
      {{"compile", "L", "T", "--watch", "--serv"}, "", ""},
      {{"compile", "L", "--serve", "T"}, "", ""},
      {{"compile", "L", "T", "--serve", "8080"},
       std::nullopt,
       "compile vuole LINEA TRENO (3 argomenti dati)"},
      {{"compile", "L", "T", "--serve=65536"},
       std::nullopt,
       "valore non valido per --serve: '65536' (una porta da 0 a 65535; 0 o nessuna: la sceglie il "
       "sistema)"},
      {{"compile", "L", "T", "--serve=x"},
       std::nullopt,
       "valore non valido per --serve: 'x' (una porta da 0 a 65535; 0 o nessuna: la sceglie il "
       "sistema)"},
      {{"inspect", "f.dat", "--serve"}, std::nullopt, "l'opzione --serve non vale per inspect"},
  };
  // Only parsing is checked in this loop, so compile L --serve T passes without --watch: the rule
  // that needs --watch is enforced later, by esegui_comando below. --serve 8080 leaves 8080 as a
  // third operand, and --serv is accepted as a prefix.
  for (const auto& c : casi) {
    const esito_opzioni o = interpreta_opzioni(c.riga, tabella_comandi());
    EXPECT_EQ(o.errore, c.errore) << unita(c.riga);
    // The port is compared only when the parse gave a result.
    if (o.r) {
      EXPECT_EQ(o.r->servi, c.porta) << unita(c.riga);
    }
  }
  // --serve has no short form, so it is indented six spaces: two, then four more in place of "-o,
  // ", which lines it up with long names such as --output-dir.
  EXPECT_NE(testo_aiuto(tabella_comandi()).find("      --serve[=PORTA]"), std::string::npos);
  // Without --watch, and (on Windows) at all: a usage error.
  std::ostringstream out;
  std::ostringstream err;
  // The --watch rule is a usage error, and its message opens err.
  EXPECT_EQ(esegui_comando({"compile", "L", "T", "--serve"}, out, err), uscita_uso);
  EXPECT_EQ(err.str().rfind("compila_scenario: l'opzione --serve vale solo con --watch\n", 0), 0u)
      << err.str();
#ifdef _WIN32
  // No network library in the Windows program: refused, with the way round.
  std::ostringstream err_win;
  // Even with --watch given, the Windows build refuses --serve as a usage error.
  EXPECT_EQ(esegui_comando({"compile", "L", "T", "--watch", "--serve"}, out, err_win), uscita_uso);
  EXPECT_EQ(
      err_win.str().rfind("compila_scenario: l'opzione --serve non e' disponibile su Windows", 0),
      0u)
      << err_win.str();
#endif
}

}  // namespace
}  // namespace scenario
