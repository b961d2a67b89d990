#pragma once
// A higher library including a lower one, as it may.
#include "low/Low.h"
