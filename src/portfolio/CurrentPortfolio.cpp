#include "CurrentPortfolio.h"
