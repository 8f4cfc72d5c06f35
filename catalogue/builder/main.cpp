#include "CatalogueBuilder.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // Fonts, pictures and PDF pages need a GUI application; the build runs it offscreen.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-catalogue"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Builds Velmora's shipped database, help documents and glossary."));
    parser.addHelpOption();
    const QCommandLineOption sourceOption(QStringLiteral("source"),
                                          QStringLiteral("The catalogue sources folder."),
                                          QStringLiteral("dir"));
    const QCommandLineOption schemaOption(QStringLiteral("schema"),
                                          QStringLiteral("The database schema script."),
                                          QStringLiteral("file"));
    const QCommandLineOption appOption(QStringLiteral("app-dir"),
                                       QStringLiteral("The staged program folder."),
                                       QStringLiteral("dir"));
    const QCommandLineOption glossaryOption(QStringLiteral("glossary"),
                                            QStringLiteral("Where to write glossary.rtf."),
                                            QStringLiteral("file"));
    const QCommandLineOption databaseOption(
        QStringLiteral("database"),
        QStringLiteral("Write the database here instead of <app-dir>/Data/Velmora.sqlite; an "
                       "existing file that holds a facility's work is not replaced."),
        QStringLiteral("file"));
    parser.addOptions({sourceOption, schemaOption, appOption, glossaryOption, databaseOption});
    parser.process(app);

    QTextStream err(stderr);
    if (!parser.isSet(sourceOption) || !parser.isSet(schemaOption) || !parser.isSet(appOption)) {
        err << "velmora-catalogue: --source, --schema and --app-dir are required\n";
        return 2;
    }
    catalogue::CatalogueBuilder builder({parser.value(sourceOption), parser.value(schemaOption),
                                         parser.value(appOption), parser.value(glossaryOption),
                                         parser.value(databaseOption)});
    const bool ok = builder.run();
    for (const QString &warning : builder.warnings())
        err << "velmora-catalogue: note: " << warning << '\n';
    for (const QString &error : builder.errors())
        err << "velmora-catalogue: error: " << error << '\n';
    return ok ? 0 : 1;
}
