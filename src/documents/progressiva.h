// The kilometric reckoning of the documents: the route divided into stretches
// at the kilometric origins, each counting up (value = position - reference)
// or down (value = reference - position): the reference is the route
// position where the stretch's count would be zero. Pure functions.
#pragma once

#include <cstdint>
#include <vector>

#include "compiler/tabella.h"

namespace scenario {

struct tratto_progressiva {
  int32_t inizio = 0;       // route position (m) where the stretch begins
  int32_t riferimento = 0;  // m
  bool decrescente = false;

  bool operator==(const tratto_progressiva&) const = default;
};

// The stretches of a compiled table (rows 81 to 83, after their ordering and
// the +100 on descending ones, which is taken back here), by start. Rows left
// (0, 0, 0) name no stretch; before the first start the values count up from
// the route start.
std::vector<tratto_progressiva> tratti_della_tabella(const tabella& t);
// Any stretches, put in order of start, with the same rule before the first.
std::vector<tratto_progressiva> tratti_ordinati(std::vector<tratto_progressiva> tratti);

struct punto_progressiva {
  int64_t metri = 0;  // the kilometric value, in metres
  size_t tratto = 0;  // which stretch counts it
  bool decrescente = false;
};

// Position p in the last stretch that begins at or before it.
punto_progressiva progressiva_di(const std::vector<tratto_progressiva>& tratti, int32_t p);

// The whole-kilometre post a train passes last on reaching that value: the
// kilometre below where the values rise, the one above where they fall (a
// value on a post is that post).
int64_t cippo_prima(const punto_progressiva& k);

}  // namespace scenario
