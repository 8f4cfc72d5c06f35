#include "FileDialogs.h"

#include "ServiceSlot.h"

#include <QFileDialog>
#include <QStringList>

namespace kit {

namespace {

std::unique_ptr<FileDialogs> makeDefault()
{
    return std::make_unique<QtFileDialogs>();
}

using Slot = ServiceSlot<FileDialogs, makeDefault>;

struct FilterPart
{
    QString caption;
    QStringList patterns;
};

QList<FilterPart> parseFilter(const QString &filter)
{
    QList<FilterPart> parts;
    const QStringList pieces = filter.split(u'|');
    for (int i = 0; i + 1 < pieces.size(); i += 2) {
        FilterPart part;
        part.caption = pieces[i].trimmed();
        for (const QString &p : pieces[i + 1].split(u';', Qt::SkipEmptyParts)) {
            if (!p.trimmed().isEmpty())
                part.patterns << p.trimmed();
        }
        parts << part;
    }
    return parts;
}

} // namespace

QString FileDialogs::toQtFilter(const QString &filter)
{
    QStringList out;
    for (const FilterPart &part : parseFilter(filter))
        out << QStringLiteral("%1 (%2)").arg(part.caption, part.patterns.join(u' '));
    return out.join(QStringLiteral(";;"));
}

QString FileDialogs::caseBlindPattern(const QString &pattern)
{
    QString out;
    for (const QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += u'[' + QString(c.toLower()) + QString(c.toUpper()) + u']';
        else
            out += c;
    }
    return out;
}

FileDialogs &FileDialogs::instance()
{
    return Slot::get();
}

std::unique_ptr<FileDialogs> FileDialogs::install(std::unique_ptr<FileDialogs> dialogs)
{
    return Slot::install(std::move(dialogs));
}

QString QtFileDialogs::openFile(QWidget *parent, const QString &filter)
{
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The captions keep the patterns as written; matching uses the case-blind form.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList qtFilters;
    for (const FilterPart &part : parseFilter(filter)) {
        QStringList blind;
        for (const QString &p : part.patterns)
            blind << caseBlindPattern(p);
        qtFilters << QStringLiteral("%1 (%2)").arg(part.caption, blind.join(u' '));
    }
    dialog.setNameFilters(qtFilters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace kit
