// Allowed: the own layer, by its path from src/ and beside the file.
#include "app/setup_state.h"
#include "frame.h"
