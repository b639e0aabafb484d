// The core, including nothing above it: the check lets it pass.
#pragma once

#include "Connection.h"
