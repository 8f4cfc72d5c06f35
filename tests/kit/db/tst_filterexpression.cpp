/*
 * Tests the filter language on its own: FilterExpression::parse turns a text into an expression,
 * and matches evaluates it through a lookup from field name to value. fieldNames lists the fields
 * the expression uses, and toSql writes it as SQL through a lookup from field name to column. Each
 * data row of matches gives an expression, the value its field holds and whether it should match.
 * Each row of invalid gives a text that parse must refuse with DbError.
 */
#include <kit/db/DbError.h>
#include <kit/db/FilterExpression.h>

#include <QTest>

using kit::FilterExpression;

class tst_FilterExpression : public QObject
{
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
    void invalid_data();
    void invalid();
    void sqlNamesColumns();
};

void tst_FilterExpression::matches_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("expected");

    QTest::newRow("false matches false") << "Completed = False" << QVariant(false) << true;
    QTest::newRow("false rejects true") << "Completed = False" << QVariant(true) << false;
    // An empty value reads as false against a Boolean and as 0 against a number, yet it still
    // counts as null for is null.
    QTest::newRow("empty Boolean reads false") << "Completed = False" << QVariant() << true;
    QTest::newRow("empty Boolean is not true") << "SOPRequired = True" << QVariant() << false;
    QTest::newRow("keywords ignore case") << "completed = FALSE" << QVariant(false) << true;
    QTest::newRow("not equal") << "Completed <> True" << QVariant(false) << true;
    QTest::newRow("number") << "Completed >= 2" << QVariant(3) << true;
    QTest::newRow("number below") << "Completed < 2" << QVariant(3) << false;
    QTest::newRow("empty number reads 0") << "Completed = 0" << QVariant() << true;
    // Two quotes inside a quoted text stand for one quote.
    QTest::newRow("text with quote") << "Completed = 'O''Brien'" << QVariant("O'Brien") << true;
    QTest::newRow("is null") << "Completed is null" << QVariant() << true;
    QTest::newRow("is not null") << "Completed IS NOT NULL" << QVariant() << false;
    QTest::newRow("not") << "not (Completed = True)" << QVariant(false) << true;
    // With Completed true, the mixed and/or expression holds.
    QTest::newRow("and/or") << "Completed = True or Completed = False and Completed = True"
                            << QVariant(true) << true;
    // A comparison with Null is false even when the value is empty; only is null tests for it.
    QTest::newRow("compare with null never holds") << "Completed = Null" << QVariant() << false;
}

void tst_FilterExpression::matches()
{
    QFETCH(QString, expression);
    QFETCH(QVariant, value);
    QFETCH(bool, expected);
    const FilterExpression e = FilterExpression::parse(expression);
    // The lookup gives the row's value for Completed, matched without regard to case so that the
    // lower-case row reads it too, and an empty value for any other name.
    QCOMPARE(e.matches([&](const QString &name) {
        return name.compare(u"completed", Qt::CaseInsensitive) == 0 ? value : QVariant();
    }),
             expected);
}

void tst_FilterExpression::invalid_data()
{
    QTest::addColumn<QString>("expression");
    QTest::newRow("no value") << "Completed =";
    QTest::newRow("no operator") << "Completed False";
    QTest::newRow("unbalanced") << "(Completed = False";
    QTest::newRow("trailing") << "Completed = False )";
    QTest::newRow("unterminated text") << "Completed = 'abc";
    QTest::newRow("unknown value word") << "Completed = Maybe";
    // A keyword cannot stand where a field name is expected.
    QTest::newRow("keyword as field") << "and = True";
    // A character the language does not use, here a semicolon, makes the whole text invalid.
    QTest::newRow("stray character") << "Completed = False;";
}

void tst_FilterExpression::invalid()
{
    QFETCH(QString, expression);
    QVERIFY_THROWS_EXCEPTION(kit::DbError, FilterExpression::parse(expression));
}

void tst_FilterExpression::sqlNamesColumns()
{
    const FilterExpression e = FilterExpression::parse(QStringLiteral("SopRequired = False"));
    QCOMPARE(e.fieldNames(), QStringList{QStringLiteral("SopRequired")});
    // The lookup gives the table's own spelling of the column, and the SQL quotes it as an
    // identifier.
    const QString sql = e.toSql([](const QString &) { return QStringLiteral("SOPRequired"); });
    QVERIFY(sql.contains(u"\"SOPRequired\""));
    // A text of only spaces parses to an empty expression; parse does not throw.
    QVERIFY(FilterExpression::parse(QStringLiteral("  ")).isEmpty());
}

QTEST_GUILESS_MAIN(tst_FilterExpression)
#include "tst_filterexpression.moc"
