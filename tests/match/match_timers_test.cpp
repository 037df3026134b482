#include "tests/match/match_script.h"
