// A write of log.txt that the disk refuses, as the operator meets it in either main window: a
// contact logged by Enter, an edit's Done, a deletion answered Yes, a new log confirmed with YES;
// the disk full (log.txt on /dev/full) or a file-size limit below what the write needs. Each
// refused write shows one box, titled as every refused file write is, with the system's reason,
// and leaves log.txt as it was.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "core/Globals.h"
#include "core/Module2Log.h"
#include "reports/DEEdit.h"
#include "tests/mainwindow/MainFrameFixture.h"

namespace {

using ContactEdit::Box;

enum class Write { Enter, Edit, Delete, NewLog };
enum class Fault { DiskFull, SizeLimit };

class WriteRefusedTest : public MainFrameTest {
protected:
    void TearDown() override
    {
        w.reset();
        MainFrameTest::TearDown();
    }
    void clickRow(int row)
    {
        QTreeView* v = w->ListView1;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(row, 1)).center());
    }

    std::unique_ptr<MainFrame> w;
};

TEST_F(WriteRefusedTest, OneRefusedWriteShowsOneBoxWithItsReason)
{
    struct Case {
        const char* name;
        bool inState;
        Write write;
        Fault fault;
    };
    const Case cases[] = {
        {"Enter, out-of-state, disk full", false, Write::Enter, Fault::DiskFull},
        {"Enter, out-of-state, size limit", false, Write::Enter, Fault::SizeLimit},
        {"an edit, out-of-state, size limit", false, Write::Edit, Fault::SizeLimit},
        {"an edit, in-state, size limit", true, Write::Edit, Fault::SizeLimit},
        {"a delete, in-state, size limit", true, Write::Delete, Fault::SizeLimit},
        {"a delete, out-of-state, size limit", false, Write::Delete, Fault::SizeLimit},
        {"a new log, out-of-state, size limit", false, Write::NewLog, Fault::SizeLimit},
        {"a new log, in-state, size limit", true, Write::NewLog, Fault::SizeLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault == Fault::DiskFull && !QFileInfo::exists(QStringLiteral("/dev/full")))
            continue;
        w.reset();
        QFile::remove(logPath());
        // Two contacts: a deletion leaves one to write.
        QByteArray log = c.inState ? kInStateLine : kOutStateLine;
        log += QByteArray(log).replace("K9XYZ", "N0QX");
        writeLog(log);
        w = shownMain(c.inState);
        G.LoggedOnFlag = 1;
        ASSERT_EQ(G.QSOCount, 2);
        prompts.clear();

        std::optional<FileSizeLimit> limit;
        if (c.fault == Fault::DiskFull) {
            ASSERT_TRUE(QFile::remove(logPath()));
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), logPath()));
        } else {
            // Room for no more than a part of one line: no whole log, no backup copy.
            limit.emplace(10);
        }
        switch (c.write) {
        case Write::Enter:
            w->txtCall->setFocus();
            keys(QStringLiteral("w9new599hami"));
            key(Qt::Key_Return);
            break;
        case Write::Edit:
            clickRow(0);
            QTimer::singleShot(0, [] {
                auto* d = qobject_cast<DEEdit*>(QApplication::activeModalWidget());
                ASSERT_NE(d, nullptr);
                QLineEdit* call = d->box(Box::Call);
                call->setFocus();
                call->selectAll();
                keys(QStringLiteral("ve3/w9abc/p"));
                QTest::mouseClick(d->cmdDone, Qt::LeftButton);
                if (d->isVisible())
                    d->reject();
            });
            QTest::mouseClick(w->cmdEdit, Qt::LeftButton);
            break;
        case Write::Delete:
            clickRow(0);
            prompts.answer(Platform::Answer::Yes);   // "Are you sure?"
            QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
            break;
        case Write::NewLog:
            prompts.answerInput(QStringLiteral("YES"));
            w->action(QStringLiteral("mnuNew"))->trigger();
            break;
        }
        limit.reset();
        if (c.fault == Fault::DiskFull) {
            ASSERT_TRUE(QFile::remove(logPath()));
        } else {
            EXPECT_EQ(readLog(), log);
        }

        // The boxes that tell something ("Are you sure?" asked before the write is no refusal).
        QVector<Platform::ScriptedPrompts::Call> boxes;
        for (const auto& call : prompts.callsOf(QStringLiteral("message")))
            if (call.buttons == Platform::Buttons::Ok)
                boxes << call;
        ASSERT_EQ(boxes.size(), 1) << prompts.messages().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(boxes[0].title, QStringLiteral("Unable to write file."));
        EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Error writing the log file log.txt:\r\n")))
            << boxes[0].text.toStdString();
        const QString reason = QString::fromLocal8Bit(std::strerror(c.fault == Fault::DiskFull ? ENOSPC : EFBIG));
        EXPECT_TRUE(boxes[0].text.contains(reason)) << boxes[0].text.toStdString();
        EXPECT_EQ(G.QSOCount, 2);
        if (c.write == Write::Enter) {
            EXPECT_EQ(w->txtCall->text(), QStringLiteral("W9NEW"));   // the contact is still typed
        }
    }
}

}   // namespace
