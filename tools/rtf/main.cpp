// velmora-rtf: looks into and rewrites the RTF texts of the database from the command line.

#include "RtfReader.h"
#include "RtfText.h"
#include "RtfWriter.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <optional>

using namespace kit;

namespace {

constexpr int exitOk = 0;
constexpr int exitDamaged = 1;
constexpr int exitUsage = 2;

int usage()
{
    std::fputs("usage: velmora-rtf text FILE\n"
               "       velmora-rtf html FILE\n"
               "       velmora-rtf refont FACE SIZE IN OUT   (SIZE in points, or - to keep)\n"
               "       velmora-rtf roundtrip IN OUT\n"
               "Exit status: 0 done, 1 input damaged (what could be read is still written),\n"
               "2 usage or file error.\n",
               stderr);
    return exitUsage;
}

std::optional<QByteArray> readFile(const char *name)
{
    QFile file(QString::fromLocal8Bit(name));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "velmora-rtf: cannot read %s: %s\n", name,
                     qPrintable(file.errorString()));
        return std::nullopt;
    }
    return file.readAll();
}

bool writeFile(const char *name, const QByteArray &data)
{
    QFile file(QString::fromLocal8Bit(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()
        || !file.flush()) {
        std::fprintf(stderr, "velmora-rtf: cannot write %s: %s\n", name,
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

int print(const QString &text, bool damaged)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
    if (damaged)
        std::fputs("velmora-rtf: the input is damaged; printed what could be read\n", stderr);
    return damaged ? exitDamaged : exitOk;
}

// A size of "-" or "" keeps each run's own size. Returns false for an invalid size.
bool parseSize(const char *arg, std::optional<int> *size)
{
    size->reset();
    const QString text = QString::fromLocal8Bit(arg).trimmed();
    if (text.isEmpty() || text == u'-')
        return true;
    bool ok = false;
    const int points = text.toInt(&ok);
    if (!ok || points < 1 || points > 1638)
        return false;
    *size = points;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    const QByteArray command = argv[1];
    if ((command == "text" || command == "html") && argc == 3) {
        const auto input = readFile(argv[2]);
        if (!input)
            return exitUsage;
        const RtfReadResult result = RtfReader::read(*input);
        return print(command == "text" ? rtfPlainText(result.document)
                                       : rtfHtml(result.document),
                     result.damaged);
    }
    if (command == "refont" && argc == 6) {
        std::optional<int> size;
        if (!parseSize(argv[3], &size)) {
            std::fprintf(stderr, "velmora-rtf: bad size %s\n", argv[3]);
            return exitUsage;
        }
        const auto input = readFile(argv[4]);
        if (!input)
            return exitUsage;
        bool damaged = false;
        const QByteArray out = refont(*input, QString::fromLocal8Bit(argv[2]), size, &damaged);
        if (!writeFile(argv[5], out))
            return exitUsage;
        return damaged ? exitDamaged : exitOk;
    }
    if (command == "roundtrip" && argc == 4) {
        const auto input = readFile(argv[2]);
        if (!input)
            return exitUsage;
        const RtfReadResult result = RtfReader::read(*input);
        if (!writeFile(argv[3], RtfWriter::write(result.document)))
            return exitUsage;
        return result.damaged ? exitDamaged : exitOk;
    }
    return usage();
}
