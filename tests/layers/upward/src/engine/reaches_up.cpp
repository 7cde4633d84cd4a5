#include "engine/copy_engine.h"
#include "app/pages/copy_page.h"
