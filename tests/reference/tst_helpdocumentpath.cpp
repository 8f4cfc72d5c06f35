/*
 * Tests HelpDocumentPath::resolve and documentName against a temporary folder tree that init
 * rebuilds before every test function: a program folder "app" whose HelpResources holds PDF and
 * RTF files, and a folder "outside" beside it. Each test calls resolve with the program folder, a
 * catalogue folder written with backslashes or slashes, a document name and an extension. It then
 * checks one of two outcomes: the mapped path below HelpResources, or a refusal message together
 * with an empty path. Links made with QFile::link are created only inside the tests that need
 * them, after init, so they never carry over to another test. The tests cover extension case,
 * parent steps, absolute and drive paths, links, the length limit, shortened names in messages, a
 * missing HelpResources folder and detection of a PDF header.
 */
#include <reference/HelpDocumentPath.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The path rules on a real folder: a program folder "app" with its "HelpResources", and a
// folder "outside" beside it that no document may reach.
class tst_HelpDocumentPath : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void mapsTheCataloguePath_data();
    void mapsTheCataloguePath();
    void extensionLetterCaseOnlyWhenTheExactNameIsMissing();
    void refused_data();
    void refused();
    void linkInsideTheFolderIsFollowed();
    void lengthLimit();
    void longNamesAreShortenedInTheMessage();
    void missingFolderIsNotRefused();
    void fileThatHoldsNoPdf_data();
    void fileThatHoldsNoPdf();

private:
    // The tests always pass the program folder with its trailing slash; help() appends
    // HelpResources/ to it, so each expected path is built from the same prefix as the result.
    QString appPath() const { return m_dir->filePath(QStringLiteral("app")) + QLatin1Char('/'); }
    QString help(const QString &relative) const
    {
        return appPath() + QStringLiteral("HelpResources/") + relative;
    }
    // Creates any missing parent folders first, so nested documents need no separate mkdir. The
    // content matches the extension: a PDF header for .PDF in any letter case, an RTF opening
    // otherwise. Fixture PDFs therefore pass the content check that resolve makes on PDF files.
    void touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(path.endsWith(QLatin1String(".PDF"), Qt::CaseInsensitive) ? "%PDF-1.4\n"
                                                                              : "{\\rtf1 }");
    }

    // Replaced in init, so each test function gets its own tree; destroying the previous
    // QTemporaryDir removes its files and any links a test left behind.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before each test function; the rows of a data-driven test each get a fresh tree too.
void tst_HelpDocumentPath::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Cooling Log exists with both extensions, Guide sits directly in HelpResources and Deep Form
    // two folders down; Secret.PDF lies beside app, so any path that reaches it has left
    // HelpResources.
    touch(help(QStringLiteral("Logs/Cooling Log.PDF")));
    touch(help(QStringLiteral("Logs/Cooling Log.RTF")));
    touch(help(QStringLiteral("Guide.PDF")));
    touch(help(QStringLiteral("Forms/Sub/Deep Form.RTF")));
    touch(m_dir->filePath(QStringLiteral("outside/Secret.PDF")));
}

// Folder, name and extension are joined below HelpResources, with backslashes turned into slashes:
// "Logs\\" + "Cooling Log" + ".PDF" gives app/HelpResources/Logs/Cooling Log.PDF.
void tst_HelpDocumentPath::mapsTheCataloguePath_data()
{
    QTest::addColumn<QString>("docPath");
    QTest::addColumn<QString>("docName");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("expected"); // below HelpResources

    QTest::newRow("backslash folder") << "Logs\\" << "Cooling Log" << ".PDF"
                                      << "Logs/Cooling Log.PDF";
    QTest::newRow("slash folder") << "Logs/" << "Cooling Log" << ".RTF" << "Logs/Cooling Log.RTF";
    QTest::newRow("two folders") << "Forms\\Sub\\" << "Deep Form" << ".RTF"
                                 << "Forms/Sub/Deep Form.RTF";
    QTest::newRow("empty folder") << "" << "Guide" << ".PDF" << "Guide.PDF";
    // No document: the folder itself with the extension, which the desktop reports missing.
    QTest::newRow("empty row") << "" << "" << ".PDF" << ".PDF";
    // A file that does not exist is not refused; its path is returned as it would be if the file
    // were there.
    QTest::newRow("missing file handed on") << "Logs\\" << "Gone" << ".PDF" << "Logs/Gone.PDF";
    // Dots count only as a whole path step, so "..Cooling" is an ordinary name and stays inside
    // Logs.
    QTest::newRow("dots inside a name") << "Logs\\" << "..Cooling" << ".PDF"
                                        << "Logs/..Cooling.PDF";
}

void tst_HelpDocumentPath::mapsTheCataloguePath()
{
    QFETCH(QString, docPath);
    QFETCH(QString, docName);
    QFETCH(QString, extension);
    QFETCH(QString, expected);
    const HelpDocumentPath::Result r =
        HelpDocumentPath::resolve(appPath(), docPath, docName, extension);
    // QVERIFY2 prints the refusal text if a row is refused unexpectedly.
    QVERIFY2(!r.isRefused(), qPrintable(r.refusal));
    QCOMPARE(r.path, help(expected));
}

void tst_HelpDocumentPath::extensionLetterCaseOnlyWhenTheExactNameIsMissing()
{
    // Sign exists only as .pdf, Both as .pdf and .PDF, and sign-in as .Rtf. An upper-case
    // extension falls back to another letter case only when the exact name is missing, so Both
    // keeps the exact .PDF.
    touch(help(QStringLiteral("Forms/Sign.pdf")));
    touch(help(QStringLiteral("Forms/Both.pdf")));
    touch(help(QStringLiteral("Forms/Both.PDF")));
    touch(help(QStringLiteral("Forms/sign-in.Rtf")));
    const auto resolve = [this](const QString &name, const QString &ext) {
        return HelpDocumentPath::resolve(appPath(), QStringLiteral("Forms\\"), name, ext).path;
    };
    QCOMPARE(resolve(QStringLiteral("Sign"), QStringLiteral(".PDF")),
             help(QStringLiteral("Forms/Sign.pdf")));
    QCOMPARE(resolve(QStringLiteral("Both"), QStringLiteral(".PDF")),
             help(QStringLiteral("Forms/Both.PDF")));
    QCOMPARE(resolve(QStringLiteral("sign-in"), QStringLiteral(".RTF")),
             help(QStringLiteral("Forms/sign-in.Rtf")));
    // Only the extension is matched without regard to case, never the name.
    QCOMPARE(resolve(QStringLiteral("SIGN"), QStringLiteral(".PDF")),
             help(QStringLiteral("Forms/SIGN.PDF")));
}

// shown is the document as the catalogue writes it, separators untouched, and the message quotes
// it that way. The last three rows name links that refused() creates first: Out points at the
// outside folder, Linked.PDF at Secret.PDF and Dangling.PDF at a file that does not exist.
void tst_HelpDocumentPath::refused_data()
{
    QTest::addColumn<QString>("docPath");
    QTest::addColumn<QString>("docName");
    QTest::addColumn<QString>("shown");

    // Two steps up from HelpResources lead through app to the temporary folder, and from there
    // into outside.
    QTest::newRow("parent folder") << "..\\..\\outside\\" << "Secret" << "..\\..\\outside\\Secret.PDF";
    // Parent steps inside the name count as well: from Logs, three steps up reach the temporary
    // folder.
    QTest::newRow("parent in the name") << "Logs\\" << "..\\..\\..\\outside\\Secret"
                                        << "Logs\\..\\..\\..\\outside\\Secret.PDF";
    // Logs/../../x ends at app/x: inside the program folder but outside HelpResources, and so
    // refused.
    QTest::newRow("parent in a slash path") << "Logs/../../" << "x" << "Logs/../../x.PDF";
    QTest::newRow("absolute") << "/etc/" << "passwd" << "/etc/passwd.PDF";
    QTest::newRow("absolute with backslash") << "\\etc\\" << "passwd" << "\\etc\\passwd.PDF";
    QTest::newRow("drive letter") << "C:\\Windows\\" << "win" << "C:\\Windows\\win.PDF";
    QTest::newRow("network share") << "\\\\server\\share\\" << "doc"
                                   << "\\\\server\\share\\doc.PDF";
    QTest::newRow("link to a folder outside") << "Out\\" << "Secret" << "Out\\Secret.PDF";
    QTest::newRow("link to a file outside") << "" << "Linked" << "Linked.PDF";
    // A link whose target is missing is refused, unlike a plain missing file, which is handed on.
    QTest::newRow("dangling link") << "" << "Dangling" << "Dangling.PDF";
}

void tst_HelpDocumentPath::refused()
{
    QFETCH(QString, docPath);
    QFETCH(QString, docName);
    QFETCH(QString, shown);
    const QString outside = m_dir->filePath(QStringLiteral("outside"));
    // All three links are made for every row, although each row uses at most one; init has just
    // rebuilt the tree, so none of them exists yet.
    QVERIFY(QFile::link(outside, help(QStringLiteral("Out"))));
    QVERIFY(QFile::link(outside + QStringLiteral("/Secret.PDF"), help(QStringLiteral("Linked.PDF"))));
    QVERIFY(QFile::link(outside + QStringLiteral("/Gone.PDF"), help(QStringLiteral("Dangling.PDF"))));

    const HelpDocumentPath::Result r =
        HelpDocumentPath::resolve(appPath(), docPath, docName, QStringLiteral(".PDF"));
    QVERIFY(r.isRefused());
    // A refused result carries no path, only the message.
    QVERIFY(r.path.isEmpty());
    QCOMPARE(r.refusal, QStringLiteral("The document \"%1\" cannot be opened: its path leads "
                                       "outside the HelpResources folder.")
                            .arg(shown));
}

// Records is a link inside HelpResources to Logs. It is followed, and the returned path keeps the
// link's name rather than its target.
void tst_HelpDocumentPath::linkInsideTheFolderIsFollowed()
{
    QVERIFY(QFile::link(help(QStringLiteral("Logs")), help(QStringLiteral("Records"))));
    const HelpDocumentPath::Result r = HelpDocumentPath::resolve(
        appPath(), QStringLiteral("Records\\"), QStringLiteral("Cooling Log"),
        QStringLiteral(".PDF"));
    QVERIFY2(!r.isRefused(), qPrintable(r.refusal));
    QCOMPARE(r.path, help(QStringLiteral("Records/Cooling Log.PDF")));
}

void tst_HelpDocumentPath::lengthLimit()
{
    // The whole text handed to the desktop counts, the program folder included.
    const int fixed = int((appPath() + QStringLiteral("HelpResources/Logs/.PDF")).size());
    // fixed counts every character but the name. "Logs\\" in the catalogue and "Logs/" in the
    // result are the same length, so the result with fits is exactly MaxLength long. One more
    // character gives MaxLength + 1, the first length refused.
    const QString fits(HelpDocumentPath::MaxLength - fixed, QLatin1Char('n'));
    const HelpDocumentPath::Result ok =
        HelpDocumentPath::resolve(appPath(), QStringLiteral("Logs\\"), fits, QStringLiteral(".PDF"));
    QVERIFY2(!ok.isRefused(), qPrintable(ok.refusal));
    QCOMPARE(ok.path.size(), HelpDocumentPath::MaxLength);

    const HelpDocumentPath::Result tooLong = HelpDocumentPath::resolve(
        appPath(), QStringLiteral("Logs\\"), fits + QLatin1Char('n'), QStringLiteral(".PDF"));
    QVERIFY(tooLong.isRefused());
    QVERIFY(tooLong.path.isEmpty());
    // Only the end is compared, because the start quotes the document name.
    QVERIFY(tooLong.refusal.endsWith(
        QStringLiteral("cannot be opened: its path is longer than 255 characters.")));
}

void tst_HelpDocumentPath::longNamesAreShortenedInTheMessage()
{
    // "Logs\\" (5) + 302-character name + ".RTF" (4) makes 311 characters; documentName cuts this
    // to 100, keeping the start and the end around "...".
    const QString name = QStringLiteral("A") + QString(300, QLatin1Char('x')) + QStringLiteral("Z");
    const QString shown =
        HelpDocumentPath::documentName(QStringLiteral("Logs\\"), name, QStringLiteral(".RTF"));
    QCOMPARE(shown.size(), 100);
    QVERIFY(shown.startsWith(QStringLiteral("Logs\\Ax")));
    QVERIFY(shown.contains(QStringLiteral("...")));
    QVERIFY(shown.endsWith(QStringLiteral("xZ.RTF")));
    QCOMPARE(HelpDocumentPath::documentName(QStringLiteral("Logs\\"), QStringLiteral("Log"),
                                            QStringLiteral(".PDF")),
             QStringLiteral("Logs\\Log.PDF"));
}

void tst_HelpDocumentPath::missingFolderIsNotRefused()
{
    // A program folder without HelpResources has nothing to lead anywhere: the desktop reports
    // the missing file.
    const QString bare = m_dir->filePath(QStringLiteral("bare")) + QLatin1Char('/');
    const HelpDocumentPath::Result r = HelpDocumentPath::resolve(
        bare, QStringLiteral("Logs\\"), QStringLiteral("Cooling Log"), QStringLiteral(".PDF"));
    QVERIFY(!r.isRefused());
    // The path is still formed below the HelpResources folder that does not exist.
    QCOMPARE(r.path, bare + QStringLiteral("HelpResources/Logs/Cooling Log.PDF"));
}

void tst_HelpDocumentPath::fileThatHoldsNoPdf_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("refused");
    // Empty files and plain text lack the header, and so does RTF content saved under the PDF's
    // name.
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("text") << QByteArray("Cooling log, page 1\n").repeated(80) << true;
    QTest::newRow("RTF under the PDF's name") << QByteArray("{\\rtf1\\ansi Log}") << true;
    QTest::newRow("PDF") << QByteArray("%PDF-1.7\n%\xe2\xe3\n1 0 obj") << false;
    // Readers find the header within the first kilobyte.
    QTest::newRow("PDF after a few bytes") << QByteArray(300, ' ') + "%PDF-1.4\n" << false;
    // 2000 spaces push the header past the first kilobyte, so it is not found.
    QTest::newRow("PDF header too late") << QByteArray(2000, ' ') + "%PDF-1.4\n" << true;
}

// A damaged copy of a PDF document is refused with a message naming it; the desktop would hand
// it to some other program, or to none. The RTF documents are left to the desktop.
void tst_HelpDocumentPath::fileThatHoldsNoPdf()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, refused);
    // Both files get the same content, so the RTF result shows that only PDF files have their
    // content checked.
    for (const char *extension : {".PDF", ".RTF"}) {
        QFile file(help(QStringLiteral("Logs/Cooling Log") + QLatin1String(extension)));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    const HelpDocumentPath::Result pdf = HelpDocumentPath::resolve(
        appPath(), QStringLiteral("Logs\\"), QStringLiteral("Cooling Log"), QStringLiteral(".PDF"));
    QCOMPARE(pdf.isRefused(), refused);
    if (refused) {
        QVERIFY(pdf.path.isEmpty());
        QCOMPARE(pdf.refusal, QStringLiteral("The document \"Logs\\Cooling Log.PDF\" cannot be "
                                             "opened: the file is not a PDF document."));
    }
    const HelpDocumentPath::Result rtf = HelpDocumentPath::resolve(
        appPath(), QStringLiteral("Logs\\"), QStringLiteral("Cooling Log"), QStringLiteral(".RTF"));
    // Whatever the content, the RTF file is handed on.
    QVERIFY(!rtf.isRefused());
}

// No widget is created, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(tst_HelpDocumentPath)
#include "tst_helpdocumentpath.moc"
