#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace kit {

// The open-file and save-file dialogs. Filters are given in the "Caption|pattern; pattern" form
// in which the screens describe them ("JPG Files|*.JPG; *.JPEG"); patterns match regardless of
// letter case.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;

    // The chosen path, or an empty text when the user cancels. A typed name need not exist.
    virtual QString openFile(QWidget *parent, const QString &filter) = 0;
    // The path to write to, or an empty text when the user cancels. *selected names the
    // caption of the filter to preselect ("DOC Files") and receives the one the user chose.
    virtual QString saveFile(QWidget *parent, const QString &filter, QString *selected) = 0;

    // "JPG Files|*.JPG; *.JPEG" -> "JPG Files (*.JPG *.JPEG)"; several pairs become ";;"-joined.
    static QString toQtFilter(const QString &filter);
    // The patterns of a filter in a case-blind wildcard form: "*.JPG" -> "*.[jJ][pP][gG]".
    static QString caseBlindPattern(const QString &pattern);

    static FileDialogs &instance();
    static std::unique_ptr<FileDialogs> install(std::unique_ptr<FileDialogs> dialogs);
};

// QFileDialog, non-native so that the case-blind patterns apply on every platform.
class QtFileDialogs : public FileDialogs
{
public:
    QString openFile(QWidget *parent, const QString &filter) override;
    QString saveFile(QWidget *parent, const QString &filter, QString *selected) override;
};

} // namespace kit
