// The one text utility: every way a byte can reach a terminal, the JSON or
// the page, and the UTF-8 it reads and writes.
#include "diagnostica/testo.h"

#include <gtest/gtest.h>

#include <string>

namespace scenario {
namespace {

TEST(Testo, OgniByteDiControlloEscapato) {
  const struct {
    const char* cosa;
    std::string dentro;
    std::string testo;
    std::string riga;  // a quoted row keeps its tabs
    std::string json;
  } casi[] = {
      {"ASCII", "segnale, 10700", "segnale, 10700", "segnale, 10700", "\"segnale, 10700\""},
      {"UTF-8 valido, fino a 4 byte", "citt\xC3\xA0 \xE2\x82\xAC \xF0\x9F\x9A\x82",
       "citt\xC3\xA0 \xE2\x82\xAC \xF0\x9F\x9A\x82", "citt\xC3\xA0 \xE2\x82\xAC \xF0\x9F\x9A\x82",
       "\"citt\xC3\xA0 \xE2\x82\xAC \xF0\x9F\x9A\x82\""},
      {"ESC che pulisce lo schermo", "x\x1B[2J\x1B[31m", "x\\x1B[2J\\x1B[31m", "x\\x1B[2J\\x1B[31m",
       "\"x\\u001B[2J\\u001B[31m\""},
      {"a capo e ritorno", "x\ny\rz", "x\\x0Ay\\x0Dz", "x\\x0Ay\\x0Dz", "\"x\\u000Ay\\u000Dz\""},
      {"tabulazione e DEL", "\t\x7F", "\\t\\x7F", "\t\\x7F", "\"\\u0009\\u007F\""},
      {"C1 grezzo (byte 9B, CSI)",
       "a\x9B"
       "2J",
       "a\\x9B2J", "a\\x9B2J", "\"a\\\\x9B2J\""},
      {"C1 in UTF-8 (U+009B)",
       "a\xC2\x9B"
       "2J",
       "a\\xC2\\x9B2J", "a\\xC2\\x9B2J", "\"a\\u009B2J\""},
      {"byte Windows-1252", "citt\xE0", "citt\\xE0", "citt\\xE0", "\"citt\\\\xE0\""},
      {"forma troppo lunga", "\xC0\xAF", "\\xC0\\xAF", "\\xC0\\xAF", "\"\\\\xC0\\\\xAF\""},
      {"surrogato", "\xED\xA0\x80", "\\xED\\xA0\\x80", "\\xED\\xA0\\x80",
       "\"\\\\xED\\\\xA0\\\\x80\""},
      {"oltre U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", "\\xF4\\x90\\x80\\x80",
       "\"\\\\xF4\\\\x90\\\\x80\\\\x80\""},
      {"sequenza troncata alla fine", "a\xE2\x82", "a\\xE2\\x82", "a\\xE2\\x82",
       "\"a\\\\xE2\\\\x82\""},
      {"virgolette e barra rovescia", "a\"b\\c", "a\"b\\c", "a\"b\\c", "\"a\\\"b\\\\c\""},
      {"NUL", std::string("a\0b", 3), "a\\x00b", "a\\x00b", "\"a\\u0000b\""},
      {"vuoto", "", "", "", "\"\""},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.cosa);
    EXPECT_EQ(stampabile(c.dentro), c.testo);
    EXPECT_EQ(stampabile(c.dentro, tabulazione::tenuta), c.riga);
    EXPECT_EQ(stampabile_json(c.dentro), c.json);
    // Stable: what is printable once stays as it is.
    EXPECT_EQ(stampabile(c.testo), c.testo);
  }
}

// Round-trips code points at the edges of each UTF-8 length, from one byte (U+0000, A) to four
// (U+10FFFF). sequenza_utf8 returns the number of bytes it read, which must equal the whole
// encoding.
TEST(Testo, Utf8LettoEScrittoInTuttoIlSuoCampo) {
  for (const char32_t u : {U'\0', U'A', U'\u00E0', U'\u07FF', U'\u0800', U'\uFFFD', U'\U00010000',
                           U'\U0001F682', U'\U0010FFFF'}) {
    std::string s;
    aggiungi_utf8(s, u);
    char32_t letto = 0;
    ASSERT_EQ(sequenza_utf8(s, 0, letto), s.size()) << static_cast<uint32_t>(u);
    EXPECT_EQ(letto, u);
  }
  char32_t u = 0;
  // A return of zero marks bytes that do not form a whole sequence.
  EXPECT_EQ(sequenza_utf8("\xE2\x82", 0, u), 0u);  // cut short
  EXPECT_EQ(sequenza_utf8("\x80", 0, u), 0u);      // a continuation alone
}

TEST(Testo, CampoCitatoConUnSoloLimite) {
  // citato quotes a field with its bytes escaped and keeps at most 40 source bytes, adding "..."
  // inside the quotes when it cuts.
  const std::string lungo(60, 'x');
  std::string esc40;
  for (int i = 0; i < 40; ++i) esc40 += "\\x1B";
  const struct {
    const char* cosa;
    std::string campo;
    std::string atteso;
  } casi[] = {
      {"corto", "stazine", "\"stazine\""},
      {"esattamente al limite", std::string(40, 'x'), "\"" + std::string(40, 'x') + "\""},
      {"oltre il limite", lungo, "\"" + std::string(40, 'x') + "...\""},
      {"il taglio non spezza un carattere", std::string(39, 'x') + "\xC3\xA0",
       "\"" + std::string(39, 'x') + "...\""},
      {"controlli dentro le virgolette", "x\x1B[2J\t", "\"x\\x1B[2J\\t\""},
      {"il limite conta i byte della sorgente, non le fughe", std::string(40, '\x1B') + "y",
       "\"" + esc40 + "...\""},
  };
  // A cut that would split a character drops the whole character: 39 x's plus the two-byte à is 41
  // bytes, so only the 39 x's stay. The limit counts source bytes, so 40 ESC bytes still give 40
  // four-character escapes before the dots.
  for (const auto& c : casi) {
    SCOPED_TRACE(c.cosa);
    EXPECT_EQ(citato(c.campo), c.atteso);
  }
}

TEST(Testo, RigaDiErrore) {
  // riga_errore joins "errore", the number, an optional suffix placed before the colon and the
  // message. An empty message leaves no colon at all.
  EXPECT_EQ(riga_errore(16, "segnale su una cella occupata"),
            "errore 16: segnale su una cella occupata");
  EXPECT_EQ(riga_errore(14, ""), "errore 14");
  EXPECT_EQ(riga_errore(16, "segnale su una cella occupata", " alla posizione 10700 m"),
            "errore 16 alla posizione 10700 m: segnale su una cella occupata");
}

}  // namespace
}  // namespace scenario
