#include "paths/install_path.h"
#include "archive/setup_file.h"
