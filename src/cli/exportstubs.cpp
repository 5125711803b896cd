#include "clicontext.h"
