#include "profile/file_group.h"
