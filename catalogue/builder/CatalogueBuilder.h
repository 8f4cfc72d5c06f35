#pragma once

#include "SopEntry.h"

#include <QString>
#include <QStringList>

namespace catalogue {

class CatalogueDatabase;

// Builds the shipped files from the catalogue sources: the database with every SOP, step, item,
// help text, food-code text, question, help-document row, organisation and introduction
// picture; the help documents as PDF and RTF; the glossary as RTF; the narration files.
class CatalogueBuilder
{
public:
    // Screen shots of windows: text must stay crisp when the introduction scales them down.
    static constexpr int TrainingJpegQuality = 92;

    struct Options
    {
        QString sourceDir; // the catalogue/ folder
        QString schemaPath;
        QString appDir;    // the staged program folder: Data/, HelpResources/, Audio/
        QString glossaryPath;
        // An explicit database file instead of <appDir>/Data/Velmora.sqlite, for seeding a
        // working folder by hand. Unlike the staged build output, such a file may hold a
        // facility's work, and is then never replaced.
        QString databasePath;
    };

    explicit CatalogueBuilder(Options options);

    bool run();
    QStringList errors() const { return m_errors; }
    QStringList warnings() const { return m_warnings; }

    // The SOP files of a sources folder, read and checked; problems are appended to errors.
    static QList<SopEntry> readSops(const QString &sopsDir, QStringList *errors);

private:
    bool buildDatabase(const QList<SopEntry> &sops, const QString &path);
    bool addHelpDocuments(CatalogueDatabase &db, const QList<SopEntry> &sops);
    bool addOrganizations(CatalogueDatabase &db);
    bool addTraining(CatalogueDatabase &db);
    bool writeGlossary();
    bool copyAudio();
    QString source(const QString &relative) const;

    Options m_options;
    QStringList m_errors;
    QStringList m_warnings;
};

} // namespace catalogue
