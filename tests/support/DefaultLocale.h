#pragma once
// The locale the program reads typed dates in, set for one test and put back afterwards, so a
// test can be the PC of an operator who writes day/month/year without changing the machine's.
// (The test main sets en_US, month first, whatever the machine's locale.)
#include <QLocale>
#include <QString>

class DefaultLocale {
public:
    explicit DefaultLocale(const QString& name) { QLocale::setDefault(QLocale(name)); }
    ~DefaultLocale() { QLocale::setDefault(saved_); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale saved_;
};
