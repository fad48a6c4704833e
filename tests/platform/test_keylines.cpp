// The key lines on this machine's devices: a pty as the serial port (it opens, but refuses the
// modem-line calls, so its lines cannot be set), a port that is missing, and the parallel port
// found by its base address under a pretend /proc.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/KeyLines.h"
#include "tests/support/PtyPair.h"

TEST(KeyLines, PtyOpensButItsLinesCannotBeSet)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    grantpt(master);
    unlockpt(master);
    const QString slave = QString::fromLocal8Bit(ptsname(master));

    QString error;
    auto port = Platform::keyLineHardware().openSerial(slave, &error);
    ASSERT_NE(port, nullptr) << error.toStdString();
    Platform::SerialKeyLine rts(*port, Platform::ModemLine::Rts);
    Platform::SerialKeyLine dtr(*port, Platform::ModemLine::Dtr);
    EXPECT_FALSE(rts.setKeyed(true));
    EXPECT_FALSE(rts.setKeyed(false));
    EXPECT_FALSE(dtr.setKeyed(true));
    EXPECT_FALSE(dtr.setKeyed(false));
    port.reset();
    ::close(master);

    EXPECT_EQ(Platform::keyLineHardware().openSerial(QStringLiteral("/dev/vqplog-no-such-port"), &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

// A port opened to key on RTS or DTR must take that line: a pty, like a USB adapter without modem
// lines, is refused with the line named; opened for no line of its own it is kept.
TEST(KeyLines, AKeyingPortThatCannotSetItsLineIsRefused)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    struct Case {
        std::optional<Platform::ModemLine> line;
        const char* refusal;   // nullptr: the port is kept
    };
    const Case cases[] = {
        {Platform::ModemLine::Rts, "its RTS line cannot be set"},
        {Platform::ModemLine::Dtr, "its DTR line cannot be set"},
        {std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal ? c.refusal : "no line");
        QString error;
        const auto port = Platform::openForKeying(pty.slavePath(), c.line, &error);
        EXPECT_EQ(port == nullptr, c.refusal != nullptr);
        EXPECT_EQ(error, c.refusal ? QString::fromLatin1(c.refusal) : QString());
    }
    QString error;
    EXPECT_EQ(Platform::openForKeying(QStringLiteral("/dev/vqplog-no-such-port"), std::nullopt, &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

// A line the device refuses (a pty has no modem lines) is no loss of the port; a device gone from
// under the open port (the pty's far side closed, as a USB adapter pulled out) is, and stays so:
// the keyers then wait for the path instead of keying into a dead port.
TEST(KeyLines, APortWhoseDeviceWentSaysItIsGone)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    QString error;
    auto port = Platform::keyLineHardware().openSerial(pty.slavePath(), &error);
    ASSERT_NE(port, nullptr) << error.toStdString();
    EXPECT_FALSE(port->setRts(true));
    EXPECT_FALSE(port->gone()) << "a refused line is not a lost port";
    pty.closeMaster();
    EXPECT_FALSE(port->setRts(false));
    EXPECT_TRUE(port->gone());
    EXPECT_FALSE(port->setDtr(false));
    EXPECT_TRUE(port->gone()) << "a port once gone never works again";
}

TEST(KeyLines, ParallelPortIsFoundByItsBaseAddress)
{
    QTemporaryDir proc;
    auto port = [&](const char* name, const QByteArray& baseAddr) {
        ASSERT_TRUE(QDir(proc.path()).mkpath(QString::fromLatin1(name)));
        QFile f(proc.filePath(QString::fromLatin1(name) + QStringLiteral("/base-addr")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(baseAddr);
    };
    port("parport0", "632\t1656\n");
    port("parport1", "888\t1912\n");
    struct Row {
        int base;
        const char* device;
    };
    const Row rows[] = {
        {888, "/dev/parport1"},   // 0x378 where /proc says it is
        {632, "/dev/parport0"},
        {0x3BC, ""},   // no such port
    };
    for (const Row& r : rows)
        EXPECT_EQ(Platform::parportDevice(r.base, proc.path()), QString::fromLatin1(r.device)) << r.base;
    // With nothing listed, the usual first port's address still means the first port.
    EXPECT_EQ(Platform::parportDevice(0x378, proc.filePath(QStringLiteral("none"))), QStringLiteral("/dev/parport0"));
    EXPECT_EQ(Platform::parportDevice(0x278, proc.filePath(QStringLiteral("none"))), QString());
}
