// An include running up the layers: controlla_strati.cmake must refuse it.
#pragma once

#include "compiler/stato.h"
