// Editor positions to bytes and back, in both encodings, on every line end
// and on text that is not valid UTF-8.
#include "lsp/testo_documento.h"

#include <gtest/gtest.h>

namespace scenario {
namespace {

TEST(TestoDocumento, PosizioniUtf16EUtf8) {
  // "è" is 2 bytes and 1 unit; U+1F682 is 4 bytes and 2 units; \xFF is invalid (1 and 1).
  const testo_documento t("ab\r\nè\xF0\x9F\x9A\x82x\rz\xFFy\n");
  struct caso {
    posizione_lsp p;
    codifica_posizioni c;
    size_t offset;
  };
  const caso casi[] = {
      {{0, 0}, codifica_posizioni::utf16, 0},
      {{0, 2}, codifica_posizioni::utf16, 2},
      {{0, 9}, codifica_posizioni::utf16, 2},  // past the line end: clamped to it
      {{1, 1}, codifica_posizioni::utf16, 6},
      {{1, 3}, codifica_posizioni::utf16, 10},
      {{1, 4}, codifica_posizioni::utf16, 11},
      {{1, 6}, codifica_posizioni::utf8, 10},
      {{2, 1}, codifica_posizioni::utf16, 13},
      {{2, 2}, codifica_posizioni::utf16, 14},
      {{3, 0}, codifica_posizioni::utf16, 16},
      {{40, 0}, codifica_posizioni::utf16, 16},  // past the last line: the end
  };
  for (const caso& k : casi) {
    EXPECT_EQ(t.offset(k.p, k.c), k.offset) << k.p.riga << ":" << k.p.carattere;
    if (k.p.riga < 4 && k.p.carattere < 7) {
      const posizione_lsp indietro = t.posizione(k.offset, k.c);
      EXPECT_EQ(t.offset(indietro, k.c), k.offset);
    }
  }
  EXPECT_EQ(t.righe(), 4u);
  EXPECT_EQ(t.posizione(11, codifica_posizioni::utf16).carattere, 4u);
  EXPECT_EQ(t.da_riga_colonna(2, 3, codifica_posizioni::utf8).carattere, 2u);
}

TEST(TestoDocumento, SostituzioniAggiornanoLeRighe) {
  testo_documento t("uno\r\ndue\r\n");
  t.sostituisci(t.offset({1, 0}, codifica_posizioni::utf16),
                t.offset({1, 3}, codifica_posizioni::utf16), "tre\nquattro");
  EXPECT_EQ(t.testo(), "uno\r\ntre\nquattro\r\n");
  EXPECT_EQ(t.offset({2, 1}, codifica_posizioni::utf16), 10u);
  // Out of order or past the end: clamped, never outside the text.
  t.sostituisci(100, 3, "!");
  EXPECT_EQ(t.testo(), "uno\r\ntre\nquattro\r\n!");
}

}  // namespace
}  // namespace scenario
