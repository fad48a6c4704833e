#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The bytes of the file at `path`, or "<missing>" where it cannot be opened, so that a comparison
// with the bytes a test expects says which it was.
inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
