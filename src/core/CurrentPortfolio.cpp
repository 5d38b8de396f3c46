#include "core/CurrentPortfolio.h"
