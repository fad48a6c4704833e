#pragma once
// Waiting in a test for something the event loop brings about (a socket's bytes, a timer's work).
// Qt's QTRY_ macros report a timeout to Qt's own test log and return from the function, which
// GoogleTest counts as a pass; these fail the test instead, naming the condition.
#include <QTest>

#include <gtest/gtest.h>

// Runs the event loop until `cond` holds or `ms` milliseconds pass; a fatal failure otherwise.
#define ASSERT_EVENTUALLY(cond, ms) \
    ASSERT_TRUE(QTest::qWaitFor([&]() -> bool { return bool(cond); }, ms)) << "never came true: " #cond

// The same for a value that must come to equal `expected`; the failure shows the last value.
#define ASSERT_EVENTUALLY_EQ(actual, expected, ms)                                            \
    do {                                                                                      \
        (void)QTest::qWaitFor([&]() -> bool { return (actual) == (expected); }, ms);          \
        ASSERT_EQ(actual, expected);                                                          \
    } while (false)
