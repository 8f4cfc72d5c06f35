#include "HelpDocumentPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr int kShownNameLength = 100;

const QString kFolder = QStringLiteral("HelpResources");

bool isAbsolute(const QString &relative)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return relative.startsWith(QLatin1Char('/')) || drive.match(relative).hasMatch();
}

bool hasParentStep(const QString &relative)
{
    return relative.split(QLatin1Char('/')).contains(QLatin1String(".."));
}

// The file as named, or the one beside it whose extension differs only in letter case.
QString withExtensionFound(const QString &path, const QString &extension)
{
    const QFileInfo wanted(path);
    if (wanted.exists() || wanted.isSymLink())
        return path;
    const QString name = wanted.fileName();
    const QString stem = name.chopped(extension.size());
    const QStringList candidates = wanted.dir().entryList(
        QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &candidate : candidates) {
        if (candidate.size() == name.size() && candidate.startsWith(stem)
            && candidate.endsWith(extension, Qt::CaseInsensitive)) {
            return wanted.dir().filePath(candidate);
        }
    }
    return path;
}

bool inside(const QString &canonical, const QString &canonicalRoot)
{
    return canonical == canonicalRoot
           || canonical.startsWith(canonicalRoot + QLatin1Char('/'));
}

// Whether what the path names, after every symbolic link on the way, still lies in the root.
// The part of the path that does not exist yet cannot lead anywhere; a link whose target is
// missing cannot be checked and counts as leading out.
bool staysInside(const QString &path, const QString &root)
{
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty())
        return true; // no folder, so no link in it
    QString probe = QDir::cleanPath(path);
    const QString cleanRoot = QDir::cleanPath(root);
    while (probe.size() > cleanRoot.size()) {
        const QFileInfo info(probe);
        if (info.exists())
            return inside(info.canonicalFilePath(), canonicalRoot);
        if (info.isSymLink())
            return false;
        probe = info.path();
    }
    return true;
}

// Whether the file holds a PDF document: readers look for its header in the first kilobyte.
bool holdsPdf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // the desktop reports a file it cannot read
    return file.read(1024).contains("%PDF-");
}

} // namespace

HelpDocumentPath::Result HelpDocumentPath::resolve(const QString &appPath,
                                                   const QString &docPath,
                                                   const QString &docName,
                                                   const QString &extension)
{
    QString relative = docPath + docName;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString shown = documentName(docPath, docName, extension);
    const QString outside =
        QStringLiteral("The document \"%1\" cannot be opened: its path leads outside the "
                       "HelpResources folder.")
            .arg(shown);
    if (isAbsolute(relative) || hasParentStep(relative))
        return {QString(), outside};

    const QString root = appPath + kFolder;
    const QString path = root + QLatin1Char('/') + relative + extension;
    if (path.size() > MaxLength) {
        return {QString(),
                QStringLiteral("The document \"%1\" cannot be opened: its path is longer than "
                               "%2 characters.")
                    .arg(shown)
                    .arg(MaxLength)};
    }
    const QString found = withExtensionFound(path, extension);
    if (!staysInside(found, root))
        return {QString(), outside};
    if (extension.compare(QLatin1String(".PDF"), Qt::CaseInsensitive) == 0
        && QFileInfo(found).isFile() && !holdsPdf(found)) {
        return {QString(),
                QStringLiteral("The document \"%1\" cannot be opened: the file is not a PDF "
                               "document.")
                    .arg(shown)};
    }
    return {found, QString()};
}

QString HelpDocumentPath::documentName(const QString &docPath, const QString &docName,
                                       const QString &extension)
{
    const QString name = docPath + docName + extension;
    if (name.size() <= kShownNameLength)
        return name;
    const int head = kShownNameLength * 3 / 5;
    return name.left(head) + QStringLiteral("...") + name.right(kShownNameLength - head - 3);
}
