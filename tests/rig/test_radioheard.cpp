// When the polled radio counts as not heard: its port gone, or its polls unanswered for about 3 s
// in a row (never fewer than three), counted in polls so that a clock that jumps proves nothing;
// heard again at its first answer; never while the rig is not polled. Each change is told once.
#include "rig/RadioHeard.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

TEST(RadioHeardTest, SilenceIsAboutThreeSecondsOfPollsAtEveryRate)
{
    const struct {
        int tickMs;
        int polls;
    } rows[] = {{50, 30}, {250, 6}, {1000, 3}, {5000, 3}};
    for (const auto& r : rows)
        EXPECT_EQ(Rig::RadioHeard::unansweredToSilence(r.tickMs), r.polls) << r.tickMs;
}

TEST(RadioHeardTest, EachChangeIsToldOnceAndOnlyWhilePolling)
{
    Rig::RadioHeard& h = Rig::RadioHeard::instance();
    h.stopped();
    QSignalSpy told(&h, &Rig::RadioHeard::changed);
    const int tick = 250;   // six polls unanswered make it silent
    const int silence = Rig::RadioHeard::unansweredToSilence(tick);

    h.portGone();   // not polled: no sign
    for (int i = 0; i < 2 * silence; ++i)
        h.unanswered(tick);
    EXPECT_FALSE(h.notHeard());
    EXPECT_EQ(told.count(), 0);

    h.started();
    for (int i = 0; i < silence - 1; ++i)
        h.unanswered(tick);
    EXPECT_FALSE(h.notHeard());
    h.heard();   // an answer starts the count afresh
    for (int i = 0; i < silence - 1; ++i)
        h.unanswered(tick);
    EXPECT_FALSE(h.notHeard());
    h.unanswered(tick);
    EXPECT_TRUE(h.notHeard());
    h.unanswered(tick);
    h.portGone();
    EXPECT_EQ(told.count(), 1);
    h.heard();
    EXPECT_FALSE(h.notHeard());
    h.portGone();
    EXPECT_TRUE(h.notHeard());
    h.stopped();   // End Test: no sign
    EXPECT_FALSE(h.notHeard());
    ASSERT_EQ(told.count(), 4);
    EXPECT_EQ(told.at(0).at(0).toBool(), true);
    EXPECT_EQ(told.at(1).at(0).toBool(), false);
    EXPECT_EQ(told.at(2).at(0).toBool(), true);
    EXPECT_EQ(told.at(3).at(0).toBool(), false);
}

}   // namespace
