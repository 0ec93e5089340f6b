// The catalogue: ids users can type, each once, each explained with examples.
#include "diagnostica/catalogo.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace scenario {
namespace {

// True only for a non-empty id made of lowercase ASCII letters joined by single hyphens:
// "errore-del-registro" passes, "a--b", "-a" and "A" fail.
bool kebab(std::string_view id) {
  if (id.empty() || id.front() == '-' || id.back() == '-') return false;
  for (size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    // Reading id[i - 1] stays in range because the first character was already checked not to be a
    // hyphen, so a hyphen here means i is at least 1.
    if (c == '-' && id[i - 1] == '-') return false;
    if (c != '-' && (c < 'a' || c > 'z')) return false;
  }
  return true;
}

TEST(Catalogo, OgniIdUnaVoltaLeggibileESpiegato) {
  std::set<std::string_view> ids;
  std::set<int32_t> numeri;
  for (const voce_catalogo& v : catalogo()) {
    // insert reports false for an id already seen, so a duplicate fails here.
    EXPECT_TRUE(ids.insert(v.id).second) << v.id;
    EXPECT_TRUE(kebab(v.id)) << v.id;
    EXPECT_NE(v.id, "all") << "all names every id on the command line";
    // Only the generic register error has no words: it is shown as "errore N".
    EXPECT_EQ(v.messaggio.empty(), v.id == "errore-del-registro") << v.id;
    EXPECT_EQ(v.messaggio.find('\n'), std::string_view::npos) << v.id;
    EXPECT_FALSE(v.spiegazione.empty()) << v.id;
    EXPECT_FALSE(v.esempio_errato.empty()) << v.id;
    EXPECT_FALSE(v.esempio_corretto.empty()) << v.id;
    EXPECT_NE(v.esempio_errato, v.esempio_corretto) << v.id;
    // A number of 0 means the entry has none; every numbered one must be an error, unique, and
    // found again at the same address by its number.
    if (v.numero != 0) {
      EXPECT_TRUE(numeri.insert(v.numero).second) << v.id;
      EXPECT_EQ(v.livello, gravita::errore) << v.id;
      EXPECT_EQ(voce_di_numero(v.numero), &v);
    }
    EXPECT_EQ(cerca_voce(v.id), &v);
  }
  // Unknown or empty ids, number 0 and a number with no entry all give null.
  EXPECT_EQ(cerca_voce("segnale-occupato-x"), nullptr);
  EXPECT_EQ(cerca_voce(""), nullptr);
  EXPECT_EQ(voce_di_numero(0), nullptr);
  EXPECT_EQ(voce_di_numero(14), nullptr);
}

}  // namespace
}  // namespace scenario
