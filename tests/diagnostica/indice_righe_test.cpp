// The line index: each line ending the field reader knows ends a line here too.
#include "diagnostica/indice_righe.h"

#include <gtest/gtest.h>

namespace scenario {
namespace {

// Each row builds a fresh index over its input and asks for one 1-based line. CR LF, a lone CR and
// LF all end a line. A line number of zero, a negative one, one past the end or INT_MAX gives an
// empty view, as does a line after a trailing terminator.
TEST(IndiceRighe, TestoDellaRiga) {
  const struct {
    const char* nome;
    std::string_view ingresso;
    int numero;
    std::string_view attesa;
  } tabella[] = {
      {"prima riga", "uno\r\ndue\rtre\nquattro", 1, "uno"},
      {"dopo CR LF", "uno\r\ndue\rtre\nquattro", 2, "due"},
      {"dopo CR", "uno\r\ndue\rtre\nquattro", 3, "tre"},
      {"ultima senza fine riga", "uno\r\ndue\rtre\nquattro", 4, "quattro"},
      {"oltre l'ultima", "uno\r\ndue\rtre\nquattro", 5, ""},
      {"riga zero", "uno\r\n", 0, ""},
      {"riga negativa", "uno\r\n", -3, ""},
      {"riga vuota in mezzo", "a\r\n\r\nb", 2, ""},
      {"spazi conservati", "a\r\n  x, y \r\n", 2, "  x, y "},
      {"dopo l'ultimo CR LF", "a\r\n", 2, ""},
      {"CR alla fine", "a\r", 2, ""},
      {"testo vuoto", "", 1, ""},
      {"numero enorme", "a\n", 2147483647, ""},
  };
  for (const auto& r : tabella) {
    const indice_righe i(r.ingresso);
    // The row's name goes into the failure message, which tells apart the rows of the one table
    // loop.
    EXPECT_EQ(i.linea(r.numero), r.attesa) << r.nome;
  }
}

}  // namespace
}  // namespace scenario
