#include "app/win32/install_page.h"
#include "app/pages/page_factories.h"
