#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

namespace velmora::test {

// The words a fixture picture carries in a JPEG comment: found in a file's own bytes, never in
// a picture that the program encoded anew.
inline constexpr char FixtureComment[] = "fixture picture";

// JPEG bytes of a picture in one colour, with the fixture comment.
QByteArray jpegBytes(int width, int height, const QColor &colour);

// Writes bytes to a file (replacing it) and returns its path. Throws std::runtime_error.
QString writeFile(const QString &path, const QByteArray &bytes);

} // namespace velmora::test
