#include "kit/spell/SpellChecker.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

using kit::SpellChecker;
using kit::SpellIssue;
using kit::SpellOptions;

class tst_SpellChecker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void issues_data();
    void issues();
    void issuePositions();
    void options_data();
    void options();
    void suggestions();
    void doubledCapsSuggestsCaseFix();
    void filesCreatedOnFirstUse();
    void defaultFolderIsUserConfiguration();
    void addedWordSurvivesRestart();
    void removedWordStaysRemoved();
    void ignoreAllLastsForTheCheckerOnly();
    void learnedReplacementComesFirstAndPersists();
    void optionsSurviveRestart();
    void missingDictionaryAcceptsEverything();

private:
    static QStringList words(const QList<SpellIssue> &issues);
    QTemporaryDir m_dir;
};

QStringList tst_SpellChecker::words(const QList<SpellIssue> &issues)
{
    QStringList list;
    for (const SpellIssue &i : issues)
        list.append(i.word);
    return list;
}

void tst_SpellChecker::initTestCase()
{
    QVERIFY(m_dir.isValid());
    SpellChecker checker(m_dir.path(), SpellChecker::defaultDictionaryBase());
    QVERIFY2(checker.isValid(), "hunspell-en-us must be installed");
}

void tst_SpellChecker::issues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("clean") << "Wash your hands before handling food." << QStringList();
    QTest::newRow("misspelled") << "Keep the fridge temprature below five degrees."
                                << QStringList{"temprature"};
    QTest::newRow("two") << "Recieve and stoer deliveries." << QStringList{"Recieve", "stoer"};
    QTest::newRow("initial caps") << "Hello there. HELLO again." << QStringList();
    QTest::newRow("apostrophe") << "The cook's knife isn't dull." << QStringList();
    QTest::newRow("curly apostrophe") << QString::fromUtf8("The cook\u2019s knife.")
                                      << QStringList();
    QTest::newRow("repeated") << "Clean the the sink." << QStringList{"the"};
    QTest::newRow("repeated across lines") << "Clean the\nthe sink." << QStringList();
    QTest::newRow("doubled caps") << "THe sink." << QStringList{"THe"};
    QTest::newRow("url ignored") << "See https://exmple.orgg/pagez now." << QStringList();
    QTest::newRow("mail ignored") << "Mail jdoe@smplx.com today." << QStringList();
    QTest::newRow("www ignored") << "Visit www.foodsafty.gov." << QStringList();
    QTest::newRow("abbreviation") << "Use e.g. gloves, i.e. clean ones." << QStringList();
    QTest::newRow("numbers alone") << "Cook to 165 degrees for 15 seconds." << QStringList();
    QTest::newRow("word with digits") << "Use abc1x here." << QStringList{"abc1x"};
}

void tst_SpellChecker::issues()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    SpellChecker checker(m_dir.path(), SpellChecker::defaultDictionaryBase());
    QCOMPARE(words(checker.check(text)), expected);
}

void tst_SpellChecker::issuePositions()
{
    SpellChecker checker(m_dir.path(), SpellChecker::defaultDictionaryBase());
    const QString text = QStringLiteral("Clean the the sink with sope.");
    const QList<SpellIssue> issues = checker.check(text);
    QCOMPARE(issues.size(), 2);
    QCOMPARE(issues.at(0).kind, SpellIssue::Kind::Repeated);
    // The repeated word's issue takes the blank before it, so deleting it leaves one blank.
    QCOMPARE(text.mid(issues.at(0).position, issues.at(0).length), QStringLiteral(" the"));
    QCOMPARE(issues.at(1).kind, SpellIssue::Kind::Misspelled);
    QCOMPARE(text.mid(issues.at(1).position, issues.at(1).length), QStringLiteral("sope"));
    // Starting after the first issue finds only the second.
    const auto next = checker.nextIssue(text, issues.at(0).end());
    QVERIFY(next);
    QCOMPARE(next->word, QStringLiteral("sope"));
    QVERIFY(!checker.nextIssue(text, issues.at(1).end()));
}

void tst_SpellChecker::options_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("whenOn");
    QTest::addColumn<QStringList>("whenOff");

    QTest::newRow("upcase") << "ignoreUpcase" << "Check the SNEEZGARD now."
                            << QStringList() << QStringList{"SNEEZGARD"};
    QTest::newRow("numbers") << "ignoreNumbers" << "Use abc1x here." << QStringList()
                             << QStringList{"abc1x"};
    QTest::newRow("repeated") << "reportRepeated" << "Clean the the sink."
                              << QStringList{"the"} << QStringList();
    QTest::newRow("doubled caps") << "reportDoubledCaps" << "THe sink."
                                  << QStringList{"THe"} << QStringList();
    QTest::newRow("internet") << "ignoreInternet" << "See www.foodsafty.gov now."
                              << QStringList() << QStringList{"www", "foodsafty"};
    QTest::newRow("abbreviations") << "ignoreAbbreviations" << "Log it on Lab.Chk. sheets."
                                   << QStringList() << QStringList{"Chk"};
    QTest::newRow("capitalised") << "acceptCapitalised" << "Wash HANDS. The Sink."
                                 << QStringList() << QStringList{"HANDS", "Sink"};
}

void tst_SpellChecker::options()
{
    QFETCH(QString, option);
    QFETCH(QString, text);
    QFETCH(QStringList, whenOn);
    QFETCH(QStringList, whenOff);
    QTemporaryDir dir;
    SpellChecker checker(dir.path(), SpellChecker::defaultDictionaryBase());
    const auto set = [&](bool on) {
        SpellOptions o;
        bool *fields[] = {&o.ignoreUpcase, &o.ignoreNumbers, &o.reportRepeated,
                          &o.reportDoubledCaps, &o.ignoreInternet, &o.ignoreAbbreviations,
                          &o.acceptCapitalised};
        const char *names[] = {"ignoreUpcase", "ignoreNumbers", "reportRepeated",
                               "reportDoubledCaps", "ignoreInternet", "ignoreAbbreviations",
                               "acceptCapitalised"};
        for (size_t i = 0; i < std::size(names); ++i) {
            if (option == QLatin1String(names[i]))
                *fields[i] = on;
        }
        checker.setOptions(o);
    };
    set(true);
    QCOMPARE(words(checker.check(text)), whenOn);
    set(false);
    QCOMPARE(words(checker.check(text)), whenOff);
}

void tst_SpellChecker::suggestions()
{
    SpellChecker checker(m_dir.path(), SpellChecker::defaultDictionaryBase());
    QVERIFY(checker.suggestions(QStringLiteral("recieve")).contains(QStringLiteral("receive")));
    const auto repeated = checker.check(QStringLiteral("the the"));
    QCOMPARE(repeated.size(), 1);
    QCOMPARE(checker.suggestions(repeated.first()), QStringList{QString()});
}

void tst_SpellChecker::doubledCapsSuggestsCaseFix()
{
    SpellChecker checker(m_dir.path(), SpellChecker::defaultDictionaryBase());
    const auto issues = checker.check(QStringLiteral("MOnday"));
    QCOMPARE(issues.size(), 1);
    QCOMPARE(issues.first().kind, SpellIssue::Kind::DoubledCaps);
    QCOMPARE(checker.suggestions(issues.first()).value(0), QStringLiteral("Monday"));
}

void tst_SpellChecker::filesCreatedOnFirstUse()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/nested/config");
    SpellChecker checker(folder, SpellChecker::defaultDictionaryBase());
    QVERIFY(QFile::exists(checker.configPath()));
    QVERIFY(QFile::exists(checker.customDictionaryPath()));
    QVERIFY(QFile::exists(checker.learningFilePath()));
    QVERIFY(checker.customDictionaryPath().startsWith(folder));
    QVERIFY(checker.customDictionaryPath().endsWith(SpellChecker::userName() + ".dic"));
}

void tst_SpellChecker::defaultFolderIsUserConfiguration()
{
    QStandardPaths::setTestModeEnabled(true);
    const QString folder = SpellChecker::defaultConfigFolder();
    QCOMPARE(folder, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    QVERIFY(folder.contains(QStringLiteral(".qttest")));
    QStandardPaths::setTestModeEnabled(false);
}

void tst_SpellChecker::addedWordSurvivesRestart()
{
    QTemporaryDir dir;
    {
        SpellChecker checker(dir.path(), SpellChecker::defaultDictionaryBase());
        QVERIFY(!checker.isWordAccepted(QStringLiteral("Velmora")));
        QSignalSpy changed(&checker, &SpellChecker::dictionaryChanged);
        checker.addWord(QStringLiteral("Velmora"));
        QCOMPARE(changed.size(), 1);
        QVERIFY(checker.isWordAccepted(QStringLiteral("Velmora")));
    }
    SpellChecker again(dir.path(), SpellChecker::defaultDictionaryBase());
    QVERIFY(again.isCustomWord(QStringLiteral("Velmora")));
    QVERIFY(again.isWordAccepted(QStringLiteral("Velmora")));
    QVERIFY(again.check(QStringLiteral("Velmora prints each SOP.")).isEmpty());
}

void tst_SpellChecker::removedWordStaysRemoved()
{
    QTemporaryDir dir;
    {
        SpellChecker checker(dir.path(), SpellChecker::defaultDictionaryBase());
        checker.addWord(QStringLiteral("sanitiser"));
        checker.addWord(QStringLiteral("degreaser"));
        checker.removeWord(QStringLiteral("sanitiser"));
        QVERIFY(!checker.isWordAccepted(QStringLiteral("sanitiser")));
    }
    SpellChecker again(dir.path(), SpellChecker::defaultDictionaryBase());
    QCOMPARE(again.customWords(), QStringList{QStringLiteral("degreaser")});
    QVERIFY(!again.isWordAccepted(QStringLiteral("sanitiser")));
}

void tst_SpellChecker::ignoreAllLastsForTheCheckerOnly()
{
    QTemporaryDir dir;
    {
        SpellChecker checker(dir.path(), SpellChecker::defaultDictionaryBase());
        checker.ignoreAll(QStringLiteral("Zorbl"));
        QVERIFY(checker.check(QStringLiteral("Zorbl here")).isEmpty());
        checker.unignore(QStringLiteral("Zorbl"));
        QCOMPARE(checker.check(QStringLiteral("Zorbl here")).size(), 1);
        checker.ignoreAll(QStringLiteral("Zorbl"));
    }
    SpellChecker again(dir.path(), SpellChecker::defaultDictionaryBase());
    QCOMPARE(again.check(QStringLiteral("Zorbl here")).size(), 1);
}

void tst_SpellChecker::learnedReplacementComesFirstAndPersists()
{
    QTemporaryDir dir;
    {
        SpellChecker checker(dir.path(), SpellChecker::defaultDictionaryBase());
        checker.learn(QStringLiteral("sope"), QStringLiteral("soup"));
        checker.learn(QStringLiteral("sope"), QStringLiteral("soap"));
        checker.learn(QStringLiteral("sope"), QStringLiteral("soap"));
        QCOMPARE(checker.suggestions(QStringLiteral("sope")).mid(0, 2),
                 (QStringList{"soap", "soup"}));
    }
    SpellChecker again(dir.path(), SpellChecker::defaultDictionaryBase());
    QCOMPARE(again.learnedReplacements(QStringLiteral("sope")), (QStringList{"soap", "soup"}));
    const QStringList s = again.suggestions(QStringLiteral("sope"));
    QCOMPARE(s.count(QStringLiteral("soap")), 1);
}

void tst_SpellChecker::optionsSurviveRestart()
{
    QTemporaryDir dir;
    SpellOptions changed;
    changed.ignoreUpcase = true;
    changed.reportRepeated = false;
    changed.liveSpelling = false;
    {
        SpellChecker checker(dir.path(), SpellChecker::defaultDictionaryBase());
        QCOMPARE(checker.options(), SpellOptions());
        QSignalSpy spy(&checker, &SpellChecker::optionsChanged);
        checker.setOptions(changed);
        QCOMPARE(spy.size(), 1);
    }
    SpellChecker again(dir.path(), SpellChecker::defaultDictionaryBase());
    QCOMPARE(again.options(), changed);
}

void tst_SpellChecker::missingDictionaryAcceptsEverything()
{
    QTemporaryDir dir;
    SpellChecker checker(dir.path(), dir.path() + QStringLiteral("/nothing"));
    QVERIFY(!checker.isValid());
    QVERIFY(checker.check(QStringLiteral("Qwxz zzqv")).isEmpty());
}

QTEST_MAIN(tst_SpellChecker)
#include "tst_spellchecker.moc"
