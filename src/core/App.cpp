#include "core/App.h"
