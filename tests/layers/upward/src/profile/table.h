#include "paths/path.h"
#include "archive/reader.h"
