#include "paths/path.h"
