/*
 * Includes its own layer's header, then reaches for headers elsewhere under several spellings.
 */
#include "engine/engine.h"
#include "app/pages/page.h"
#include <app/setup_state.h>
#include "../app/pages/page.h"
#include "../../tools/helper.h"
#include "helper.h"
#include "../win32/missing.h"
#define PAGE_HEADER "app/pages/page.h"
#include PAGE_HEADER
#include "no_such.h"
