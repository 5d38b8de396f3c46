#pragma once
#include "pch_test.h"
#include <QtWidgets>
