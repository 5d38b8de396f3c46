#pragma once
#include <QtCore>
#include <QtGui>
#include <gtest/gtest.h>
