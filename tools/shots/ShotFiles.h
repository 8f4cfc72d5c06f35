#pragma once

// What the screenshot renderers share: letting a shown window settle, then writing it to a PNG.

#include <QApplication>
#include <QDir>
#include <QThread>
#include <QWidget>

#include <cstdio>

namespace shots {

// Lets pending layouts, paints and deferred deletions run, as a user's eye would wait.
inline void settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

// Writes the window's client area to <folder>/<name>; prints what it did.
inline bool save(QWidget &window, const QString &folder, const QString &name)
{
    settle();
    const QString file = QDir(folder).filePath(name);
    const bool ok = window.grab().toImage().save(file, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
    return ok;
}

} // namespace shots
