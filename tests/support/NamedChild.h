#pragma once
// A window's child widget by object name; a missing one fails the test that asked.
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

template <typename T>
T* child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}
