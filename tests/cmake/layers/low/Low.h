#pragma once
// A lower library that reaches up into a higher one.
#include "high/High.h"
