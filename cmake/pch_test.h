#pragma once
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <gtest/gtest.h>
