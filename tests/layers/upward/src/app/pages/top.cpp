// Allowed: a lower layer, the own folder, .. to a lower layer beside the file, a system header.
#include "app/win32/frame.h"
#include "page.h"
#include "../setup_state.h"
#include <vector>
