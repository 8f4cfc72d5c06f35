#include "CatalogueBuilder.h"

#include "CatalogueDatabase.h"
#include "HelpDocumentWriter.h"
#include "MarkupParser.h"
#include "MarkupRtf.h"
#include "SheetComposer.h"
#include "SopFileReader.h"
#include "TitlePicture.h"
#include "TsvTable.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace catalogue {

namespace {

const QStringList kOrganizationColumns = {
    QStringLiteral("FacilityName"), QStringLiteral("Address"), QStringLiteral("Address2"),
    QStringLiteral("City"), QStringLiteral("State"), QStringLiteral("ZipCode"),
    QStringLiteral("Phone"), QStringLiteral("County"), QStringLiteral("FaxNumber"),
    QStringLiteral("WebSite")};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

} // namespace

CatalogueBuilder::CatalogueBuilder(Options options)
    : m_options(std::move(options))
{
}

QString CatalogueBuilder::source(const QString &relative) const
{
    return QDir(m_options.sourceDir).filePath(relative);
}

QList<SopEntry> CatalogueBuilder::readSops(const QString &sopsDir, QStringList *errors)
{
    QList<SopEntry> sops;
    const QDir dir(sopsDir);
    const QStringList files = dir.entryList({QStringLiteral("*.sop")}, QDir::Files, QDir::Name);
    if (files.isEmpty() && errors)
        errors->append(QStringLiteral("%1: no .sop files").arg(sopsDir));
    QSet<int> ids;
    QSet<int> orders;
    for (const QString &name : files) {
        SopEntry sop = SopFileReader::read(dir.filePath(name), errors);
        if (sop.sopId > 0 && ids.contains(sop.sopId) && errors)
            errors->append(QStringLiteral("%1: SOPId %2 is used twice").arg(name).arg(sop.sopId));
        if (sop.sortOrder > 0 && orders.contains(sop.sortOrder) && errors)
            errors->append(QStringLiteral("%1: SortOrder %2 is used twice")
                               .arg(name).arg(sop.sortOrder));
        ids.insert(sop.sopId);
        orders.insert(sop.sortOrder);
        sops << sop;
    }
    std::sort(sops.begin(), sops.end(), [](const SopEntry &a, const SopEntry &b) {
        return a.sortOrder < b.sortOrder;
    });
    return sops;
}

bool CatalogueBuilder::run()
{
    const QList<SopEntry> sops = readSops(source(QStringLiteral("sops")), &m_errors);
    if (!m_errors.isEmpty())
        return false;

    const bool explicitTarget = !m_options.databasePath.isEmpty();
    const QString target =
        explicitTarget ? m_options.databasePath
                       : QDir(m_options.appDir).filePath(QStringLiteral("Data/Velmora.sqlite"));
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (explicitTarget && CatalogueDatabase::holdsUserData(target)) {
        m_errors << QStringLiteral("%1 holds a facility's own work; it is not replaced").arg(target);
        return false;
    }
    // The database is built beside the target and renamed over it, so a failed build never
    // leaves a half-written catalogue behind.
    const QString temporary = target + QStringLiteral(".building-%1")
                                           .arg(QCoreApplication::applicationPid());
    QFile::remove(temporary);
    if (!buildDatabase(sops, temporary)) {
        QFile::remove(temporary);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary.toStdString(), target.toStdString(), ec);
    if (ec) {
        m_errors << QStringLiteral("cannot rename %1 to %2: %3")
                        .arg(temporary, target, QString::fromStdString(ec.message()));
        QFile::remove(temporary);
        return false;
    }
    return writeGlossary() && copyAudio() && m_errors.isEmpty();
}

bool CatalogueBuilder::buildDatabase(const QList<SopEntry> &sops, const QString &path)
{
    QFile schema(m_options.schemaPath);
    if (!schema.open(QIODevice::ReadOnly)) {
        m_errors << QStringLiteral("%1: %2").arg(m_options.schemaPath, schema.errorString());
        return false;
    }
    CatalogueDatabase db(path);
    if (!db.open() || !db.createSchema(QString::fromUtf8(schema.readAll())) || !db.begin()) {
        m_errors << db.lastError();
        return false;
    }
    int questionOrder = 0;
    for (const SopEntry &sop : sops) {
        if (!db.insertSop(sop)) {
            m_errors << QStringLiteral("%1: %2").arg(sop.fileName, db.lastError());
            return false;
        }
        if (!sop.required) {
            questionOrder += 10;
            if (!db.insertQuestion(sop, questionOrder)) {
                m_errors << QStringLiteral("%1: %2").arg(sop.fileName, db.lastError());
                return false;
            }
        }
    }
    if (!addHelpDocuments(db, sops) || !addOrganizations(db) || !addTraining(db))
        return false;
    if (!db.commit()) {
        m_errors << db.lastError();
        return false;
    }
    db.close();
    return true;
}

bool CatalogueBuilder::addHelpDocuments(CatalogueDatabase &db, const QList<SopEntry> &sops)
{
    const QString tsvPath = source(QStringLiteral("documents/documents.tsv"));
    const QString helpRoot = QDir(m_options.appDir).filePath(QStringLiteral("HelpResources"));
    QDir(helpRoot).removeRecursively();
    QDir().mkpath(helpRoot);
    if (!QFileInfo::exists(tsvPath)) {
        m_warnings << QStringLiteral("%1 is absent: no help documents").arg(tsvPath);
        return true;
    }
    TsvTable table;
    QString error;
    if (!table.read(tsvPath, {QStringLiteral("DocName"), QStringLiteral("DocPath"),
                              QStringLiteral("SOPIds"), QStringLiteral("Source")}, &error)) {
        m_errors << error;
        return false;
    }
    QSet<int> known;
    for (const SopEntry &sop : sops)
        known.insert(sop.sopId);
    for (qsizetype r = 0; r < table.rowCount(); ++r) {
        const QString name = table.value(r, QStringLiteral("DocName"));
        const QString folder = table.value(r, QStringLiteral("DocPath"));
        const QString where = QStringLiteral("%1 row %2").arg(tsvPath).arg(r + 1);
        if (name.isEmpty() || (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))) {
            m_errors << where + QStringLiteral(": DocName is empty or DocPath lacks its \"/\"");
            continue;
        }
        const QString markupPath = source(QStringLiteral("documents/")
                                          + table.value(r, QStringLiteral("Source")));
        QFile markupFile(markupPath);
        if (!markupFile.open(QIODevice::ReadOnly)) {
            m_errors << QStringLiteral("%1: %2").arg(markupPath, markupFile.errorString());
            continue;
        }
        PrintedDocument::Layout layout = PrintedDocument::Layout::Guide;
        if (!PrintedDocument::parseLayout(table.value(r, QStringLiteral("Layout")), &layout)) {
            m_errors << where + QStringLiteral(": Layout is guide, log or form");
            continue;
        }
        const MarkupDocument doc = MarkupParser::parse(QString::fromUtf8(markupFile.readAll()));
        QStringList problems = doc.errors;
        const PrintedDocument printed = SheetComposer::compose(doc, layout, &problems);
        for (const QString &e : std::as_const(problems))
            m_errors << QStringLiteral("%1: %2").arg(markupPath, e);
        const QString base = QDir(helpRoot).filePath(folder + name);
        QDir().mkpath(QFileInfo(base).absolutePath());
        if (!HelpDocumentWriter::writePdf(printed, name, base + QStringLiteral(".PDF"), &error))
            m_errors << error;
        if (!writeFile(base + QStringLiteral(".RTF"), MarkupRtf::toRtf(printed)))
            m_errors << QStringLiteral("cannot write %1.RTF").arg(base);
        for (const QString &idText : table.value(r, QStringLiteral("SOPIds"))
                                         .split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int sopId = idText.trimmed().toInt(&ok);
            if (!ok || !known.contains(sopId)) {
                m_errors << where + QStringLiteral(": no SOP %1").arg(idText.trimmed());
                continue;
            }
            if (!db.insertHelpDoc(name, folder, sopId)) {
                m_errors << where + QStringLiteral(": ") + db.lastError();
                return false;
            }
        }
    }
    return m_errors.isEmpty();
}

bool CatalogueBuilder::addOrganizations(CatalogueDatabase &db)
{
    const QString tsvPath = source(QStringLiteral("organizations/organizations.tsv"));
    if (!QFileInfo::exists(tsvPath)) {
        m_warnings << QStringLiteral("%1 is absent: two placeholder authorities").arg(tsvPath);
        const QList<QStringList> fallback = {
            {QStringLiteral("Local County Health Department"), QStringLiteral("100 Main Street"),
             QString(), QStringLiteral("Springfield"), QStringLiteral("BR"),
             QStringLiteral("00000"), QStringLiteral("(555) 010-0100"),
             QStringLiteral("Local County"), QString(), QString()},
            {QStringLiteral("Brennick Department of Agriculture"),
             QStringLiteral("1 Capitol Plaza"), QString(), QStringLiteral("Brennick City"),
             QStringLiteral("BR"), QStringLiteral("00001"), QStringLiteral("(555) 010-0200"),
             QString(), QString(), QString()}};
        for (const QStringList &fields : fallback) {
            const QByteArray logo = TitlePicture::jpeg(fields.first(), QString(), 240, 240);
            if (!db.insertOrganization(fields, logo)) {
                m_errors << db.lastError();
                return false;
            }
        }
        return true;
    }
    TsvTable table;
    QString error;
    if (!table.read(tsvPath, kOrganizationColumns, &error)) {
        m_errors << error;
        return false;
    }
    for (qsizetype r = 0; r < table.rowCount(); ++r) {
        QStringList fields;
        for (const QString &column : kOrganizationColumns)
            fields << table.value(r, column);
        QByteArray logo;
        const QString logoName = table.value(r, QStringLiteral("Logo"));
        if (!logoName.isEmpty()) {
            logo = readFile(source(QStringLiteral("organizations/") + logoName));
            if (logo.isEmpty())
                m_errors << QStringLiteral("%1: cannot read logo %2").arg(tsvPath, logoName);
        }
        if (!db.insertOrganization(fields, logo)) {
            m_errors << db.lastError();
            return false;
        }
    }
    return m_errors.isEmpty();
}

bool CatalogueBuilder::addTraining(CatalogueDatabase &db)
{
    const QStringList subtitles = {
        QStringLiteral("Introduction: answer the questionnaire, then write each SOP"),
        QStringLiteral("Introduction: tick the list items, write your own words, print")};
    for (int screen = 1; screen <= 2; ++screen) {
        // The screen shots are kept as lossless PNG files (tools/intro-pictures.sh) and stored
        // as the JPEG that the Training rows hold.
        const QString name = QStringLiteral("intro/training-%1.png").arg(screen);
        QByteArray picture;
        const QString path = source(name);
        if (QFileInfo::exists(path)) {
            const QImage image(path);
            if (image.isNull()) {
                m_errors << QStringLiteral("%1: not a picture").arg(path);
                return false;
            }
            QBuffer buffer(&picture);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPG", TrainingJpegQuality);
        } else {
            m_warnings << QStringLiteral("%1 is absent: drawn title picture").arg(name);
            picture = TitlePicture::jpeg(QStringLiteral("Velmora"), subtitles.at(screen - 1),
                                         1024, 576);
        }
        if (!db.insertTraining(screen, picture)) {
            m_errors << db.lastError();
            return false;
        }
    }
    return true;
}

bool CatalogueBuilder::writeGlossary()
{
    if (m_options.glossaryPath.isEmpty())
        return true;
    const QString path = source(QStringLiteral("glossary/glossary.md"));
    QString markup = QString::fromUtf8(readFile(path));
    if (markup.trimmed().isEmpty()) {
        m_warnings << QStringLiteral("%1 is absent: placeholder glossary").arg(path);
        markup = QStringLiteral("# Glossary\n\nThe glossary of food-safety terms is being "
                                "prepared and ships with the next catalogue.\n");
    }
    const MarkupDocument doc = MarkupParser::parse(markup);
    for (const QString &e : doc.errors)
        m_errors << QStringLiteral("%1: %2").arg(path, e);
    if (!writeFile(m_options.glossaryPath, MarkupRtf::toRtf(doc, MarkupStyle::glossary()))) {
        m_errors << QStringLiteral("cannot write %1").arg(m_options.glossaryPath);
        return false;
    }
    return m_errors.isEmpty();
}

bool CatalogueBuilder::copyAudio()
{
    const QString audioDir = QDir(m_options.appDir).filePath(QStringLiteral("Audio"));
    QDir().mkpath(audioDir);
    for (const QString &track : {QStringLiteral("Track2.MP3"), QStringLiteral("Track3.MP3")}) {
        const QString from = source(QStringLiteral("intro/") + track);
        if (!QFileInfo::exists(from)) {
            m_warnings << QStringLiteral("%1 is absent: no narration").arg(from);
            continue;
        }
        if (!writeFile(QDir(audioDir).filePath(track), readFile(from))) {
            m_errors << QStringLiteral("cannot copy %1").arg(from);
            return false;
        }
    }
    return true;
}

} // namespace catalogue
