// A reader of compiled files reaching up to the drawings: refused as well.
#include "strumenti/disegni/svg.h"
