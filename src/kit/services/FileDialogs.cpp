#include "FileDialogs.h"

#include "ServiceSlot.h"

#include <QFileDialog>
#include <QStringList>

#include <algorithm>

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

namespace {

// The captions keep the patterns as written; matching uses the case-blind form.
QStringList caseBlindFilters(const QList<FilterPart> &parts)
{
    QStringList qtFilters;
    for (const FilterPart &part : parts) {
        QStringList blind;
        for (const QString &p : part.patterns)
            blind << FileDialogs::caseBlindPattern(p);
        qtFilters << QStringLiteral("%1 (%2)").arg(part.caption, blind.join(u' '));
    }
    return qtFilters;
}

} // namespace

QString QtFileDialogs::openFile(QWidget *parent, const QString &filter)
{
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(caseBlindFilters(parseFilter(filter)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtFileDialogs::saveFile(QWidget *parent, const QString &filter, QString *selected)
{
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QList<FilterPart> parts = parseFilter(filter);
    const QStringList qtFilters = caseBlindFilters(parts);
    dialog.setNameFilters(qtFilters);
    // With the patterns hidden the dialog names a filter by its caption alone.
    const auto indexOf = [&](const QString &named) {
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (named == qtFilters[i] || named == parts[i].caption)
                return i;
        }
        return qsizetype(-1);
    };
    // A name typed without an extension gets the chosen filter's, so the dialog asks before
    // it replaces the file that will really be written.
    const auto useSuffixOf = [&](qsizetype i) {
        const QString pattern
            = i >= 0 && !parts[i].patterns.isEmpty() ? parts[i].patterns.constFirst() : QString();
        const QString suffix = pattern.startsWith(QLatin1String("*.")) ? pattern.mid(2) : QString();
        const bool plain
            = !suffix.isEmpty() && std::none_of(suffix.begin(), suffix.end(), [](QChar c) {
                  return c == u'*' || c == u'?' || c == u'[' || c == u'.';
              });
        dialog.setDefaultSuffix(plain ? suffix.toLower() : QString());
    };
    qsizetype chosen = selected ? indexOf(*selected) : -1;
    if (chosen >= 0)
        dialog.selectNameFilter(qtFilters[chosen]);
    useSuffixOf(chosen);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString &named) {
        chosen = indexOf(named);
        useSuffixOf(chosen);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    if (const qsizetype last = indexOf(dialog.selectedNameFilter()); last >= 0)
        chosen = last;
    if (selected && chosen >= 0)
        *selected = parts[chosen].caption;
    return dialog.selectedFiles().constFirst();
}

} // namespace kit
