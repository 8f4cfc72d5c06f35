// Live spelling after edits: the check after a pause looks only at the edited paragraphs, and
// what it leaves must be what a check of the whole text finds.

#include "LiveSpellingFixture.h"
#include "kit/spell/LiveSpelling.h"
#include "kit/spell/SpellChecker.h"

#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextTable>

#include <optional>

using kit::LiveSpelling;
using kit::SpellChecker;

// Checks that a recheck after edits, which looks only at the edited paragraphs, leaves what a
// check of the whole text would find, through joins, splits, tables, undo and Ignore, and for
// texts too long to underline in full. Each test function gets a fresh fixture from init.
class tst_LiveSpellingEdits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void editRechecksOnlyItsParagraph_data();
    void editRechecksOnlyItsParagraph();
    void joinAndSplit_data();
    void joinAndSplit();
    void randomEditsMatchWholeCheck_data();
    void randomEditsMatchWholeCheck();
    void manyScatteredEditsBeforeOneCheck();
    void longTextGivesViewUnderlinesAroundScreen();

private:
    // The underlined words, as "word@paragraph", in document order.
    QStringList underlined() const;
    // What a check of the whole text finds now, paragraph by paragraph.
    QList<kit::SpellIssue> wholeCheck() const;
    void verifyViewMatchesIssues() const;
    // The edit of a row: in a paragraph, from an offset, characters removed and text inserted;
    // and the underlines expected after the check that follows.
    static void addEditColumns();
    void editAndRecheck();

    std::optional<LiveSpellingFixture> m_f;
};

void tst_LiveSpellingEdits::init()
{
    m_f.emplace();
}

void tst_LiveSpellingEdits::cleanup()
{
    m_f.reset();
}

// Every extra selection counts; the text is trimmed because a repeated word's selection starts
// with the blank before it.
QStringList tst_LiveSpellingEdits::underlined() const
{
    QStringList words;
    for (const auto &selection : m_f->editor.extraSelections()) {
        words << QStringLiteral("%1@%2").arg(selection.cursor.selectedText().trimmed(),
                                             QString::number(selection.cursor.blockNumber()));
    }
    return words;
}

// Each paragraph is checked on its own, so a repetition across a paragraph break is never
// reported; positions are moved from paragraph to document coordinates, and places the live
// spelling ignores are dropped, so the reference honours local Ignore too.
QList<kit::SpellIssue> tst_LiveSpellingEdits::wholeCheck() const
{
    QList<kit::SpellIssue> issues;
    const QTextDocument *doc = m_f->editor.document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (kit::SpellIssue issue : m_f->checker.check(block.text())) {
            issue.position += block.position();
            if (!m_f->live->isIgnoredAt(issue.position, issue.length))
                issues << issue;
        }
    }
    return issues;
}

// The view underlines a run of the places that live spelling reports, all of them in a short
// text, each over its word.
void tst_LiveSpellingEdits::verifyViewMatchesIssues() const
{
    const auto selections = m_f->editor.extraSelections();
    const QList<kit::SpellIssue> issues = m_f->live->issues();
    // Up to 50 issues the view must show each one; above that only a contiguous run of them is
    // required.
    if (issues.size() <= 50)
        QCOMPARE(selections.size(), issues.size());
    qsizetype first = 0;
    // Skips the issues before the first underline to line the run up: with issues at 10, 40 and 90
    // and the first underline at 40, first becomes 1.
    if (!selections.isEmpty()) {
        while (first < issues.size()
               && issues.at(first).position < selections.first().cursor.selectionStart())
            ++first;
    }
    QVERIFY(first + selections.size() <= issues.size());
    const QString text = m_f->editor.document()->toPlainText();
    // Each underline must cover exactly its issue's span, and the text there, trimmed of a
    // repeated word's leading blank, must be the issue's word.
    for (qsizetype i = 0; i < selections.size(); ++i) {
        const kit::SpellIssue &issue = issues.at(first + i);
        QCOMPARE(selections.at(i).cursor.selectionStart(), issue.position);
        QCOMPARE(selections.at(i).cursor.selectionEnd(), issue.end());
        QCOMPARE(text.mid(issue.position, issue.length).trimmed(), issue.word);
    }
}

void tst_LiveSpellingEdits::addEditColumns()
{
    QTest::addColumn<int>("paragraph");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QStringList>("expected");
}

// Selects removed characters from offset within the paragraph, types inserted over them, then runs
// only the recheck of edits. Paragraph 0, offset 5, removed 3, "the" turns "Wash teh" into "Wash
// the".
void tst_LiveSpellingEdits::editAndRecheck()
{
    QFETCH(int, paragraph);
    QFETCH(int, offset);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    // Offset and removed count from the paragraph's start and may run past its end into later
    // paragraphs.
    QTextCursor cursor(m_f->editor.document()->findBlockByNumber(paragraph));
    cursor.setPosition(cursor.position() + offset);
    cursor.setPosition(cursor.position() + removed, QTextCursor::KeepAnchor);
    cursor.insertText(inserted);
    m_f->live->recheckEdits();
}

void tst_LiveSpellingEdits::editRechecksOnlyItsParagraph_data()
{
    addEditColumns();
    // Each paragraph holds "sope", which the dictionary learns behind the live check's back:
    // only a paragraph that is checked again loses its underline.
    QTest::newRow("typed at the start of the first")
        << 0 << 0 << 0 << "Now " << QStringList{"teh@0", "sope@1", "sope@2", "sope@3", "clth@3"};
    QTest::newRow("deleted at the start of the first")
        << 0 << 0 << 5 << "" << QStringList{"teh@0", "sope@1", "sope@2", "sope@3", "clth@3"};
    QTest::newRow("typed in the middle one before its word")
        << 2 << 4 << 0 << "well " << QStringList{"teh@0", "sope@0", "sope@1", "sope@3", "clth@3"};
    // "Rin" + "xq" + "se" makes the new misspelling "Rinxqse"; paragraph 1 is rechecked, so its
    // "sope" goes.
    QTest::newRow("typed into a word of the middle one")
        << 1 << 3 << 0 << "xq"
        << QStringList{"teh@0", "sope@0", "Rinxqse@1", "sope@2", "sope@3", "clth@3"};
    // In "Store the sope and the clth." offset 14 starts " and"; removing it rechecks paragraph 3,
    // whose "sope" goes while "clth" stays.
    QTest::newRow("deleted after the word in the last")
        << 3 << 14 << 4 << "" << QStringList{"teh@0", "sope@0", "sope@1", "sope@2", "clth@3"};
    QTest::newRow("replaced over the word in the first")
        << 0 << 5 << 3 << "the" << QStringList{"sope@1", "sope@2", "sope@3", "clth@3"};
}

void tst_LiveSpellingEdits::editRechecksOnlyItsParagraph()
{
    QFETCH(QStringList, expected);
    m_f->editor.setPlainText(QStringLiteral("Wash teh hands with sope.\nRinse the sope away.\n"
                                            "Dry the sope dish.\nStore the sope and the clth."));
    m_f->live->recheckNow();
    QCOMPARE(underlined(),
             (QStringList{"teh@0", "sope@0", "sope@1", "sope@2", "sope@3", "clth@3"}));
    {
        // With the checker's signals blocked, live spelling is not told of the new word, so only
        // paragraphs rechecked through an edit lose their "sope" underline.
        const QSignalBlocker quiet(&m_f->checker);
        m_f->checker.addWord(QStringLiteral("sope"));
    }
    editAndRecheck();
    QCOMPARE(underlined(), expected);
    verifyViewMatchesIssues();
    // The whole text, checked again, has no "sope" left.
    m_f->live->recheckNow();
    // A full recheck reads the checker again and drops every "sope".
    QVERIFY(!underlined().join(u' ').contains(QStringLiteral("sope")));
}

void tst_LiveSpellingEdits::joinAndSplit_data()
{
    addEditColumns();
    // Replacing the break after "Clean the" with a blank joins paragraphs 0 and 1, giving two
    // repetitions of "the" in one paragraph; later paragraphs move up by one.
    QTest::newRow("joined with a blank: a repeated word across the old end")
        << 0 << 9 << 1 << " " << QStringList{"the@0", "the@0", "sope@0", "teh@1", "sope@2"};
    // Offset 12 falls between "the sink the" and " the", so the repetition is split and no longer
    // reported.
    QTest::newRow("split between a repeated pair") << 1 << 12 << 0 << "\n"
                                                   << QStringList{"sope@2", "teh@3", "sope@4"};
    // "sop" and "e" are words.
    QTest::newRow("split inside a misspelt word") << 1 << 30 << 0 << "\n"
                                                  << QStringList{"the@1", "teh@3", "sope@4"};
    // From offset 6 the 41 characters removed are "the", its break, the 32 characters of paragraph
    // 1, its break and "Dry ", leaving "Clean teh dish.".
    QTest::newRow("deleted across three paragraphs")
        << 0 << 6 << 41 << "" << QStringList{"teh@0", "sope@1"};
    QTest::newRow("paragraphs typed in between")
        << 2 << 0 << 0 << "One tehh.\nTwo sopes.\n"
        << QStringList{"the@1", "sope@1", "tehh@2", "sopes@3", "teh@4", "sope@5"};
    // The nine characters are all of "Clean the": the empty paragraph stays, so numbering is
    // unchanged.
    QTest::newRow("the first paragraph emptied")
        << 0 << 0 << 9 << "" << QStringList{"the@1", "sope@1", "teh@2", "sope@3"};
}

void tst_LiveSpellingEdits::joinAndSplit()
{
    QFETCH(QStringList, expected);
    // Only paragraph 1 holds a repetition; "the" ending paragraph 0 and starting paragraph 1 is
    // not one, since paragraphs are checked apart.
    m_f->editor.setPlainText(QStringLiteral("Clean the\nthe sink the the sink with sope.\n"
                                            "Dry teh dish.\nRinse the sope."));
    m_f->live->recheckNow();
    QCOMPARE(underlined(), (QStringList{"the@1", "sope@1", "teh@2", "sope@3"}));
    editAndRecheck();
    QCOMPARE(underlined(), expected);
    verifyViewMatchesIssues();
    // Issue lists compare element by element, so positions and lengths must match the reference as
    // well as words.
    QCOMPARE(m_f->live->issues(), wholeCheck());
}

void tst_LiveSpellingEdits::randomEditsMatchWholeCheck_data()
{
    QTest::addColumn<quint32>("seed");
    // Fixed seeds make each row replay the same edits when it fails.
    for (quint32 seed : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u})
        QTest::addRow("seed %u", seed) << seed;
}

// Edits of every kind, the check after a pause now and then, and Ignore over a word: what
// live spelling reports after each check is what a check of the whole text finds.
void tst_LiveSpellingEdits::randomEditsMatchWholeCheck()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    // "the" is listed twice, so repetitions come up often among the correct, misspelt and
    // punctuated entries.
    const QStringList words = QStringLiteral("the the sope teh hands clth Wash sink THe dish "
                                             "www.example.org e.g. recieve it's .")
                                  .split(u' ');
    const auto someWords = [&] {
        QStringList picked;
        for (int n = int(random.bounded(1, 5)); n > 0; --n)
            picked << words.at(random.bounded(int(words.size())));
        return picked.join(u' ');
    };
    QStringList paragraphs;
    for (int i = 0; i < 12; ++i)
        paragraphs << someWords() + u' ' + someWords();
    m_f->editor.setPlainText(paragraphs.join(u'\n'));
    m_f->live->recheckNow();
    QTextDocument *doc = m_f->editor.document();
    // characterCount includes the closing paragraph separator, so 0 to characterCount − 1 covers
    // every cursor position.
    const auto anywhere = [&] {
        return int(random.bounded(doc->characterCount()));
    };
    for (int step = 0; step < 150; ++step) {
        QTextCursor cursor(doc);
        cursor.setPosition(anywhere());
        // Nine evenly chosen kinds: inserts take two of them, 0 and 1, and 8 falls to the default,
        // an Ignore.
        switch (random.bounded(9)) {
        case 0:
        case 1:
            cursor.insertText(u' ' + someWords() + u' ');
            break;
        case 2:
            // The end is clamped to the last position, so a delete near the end stays in range.
            cursor.setPosition(
                qMin(cursor.position() + int(random.bounded(1, 30)), doc->characterCount() - 1),
                QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            break;
        case 3:
            if (random.bounded(4) == 0) {
                // One time in four a one-row table goes in with words in its second cell, so cell
                // boundaries are edited too.
                QTextTable *table = cursor.insertTable(1, 2);
                table->cellAt(0, 1).firstCursorPosition().insertText(someWords());
            } else {
                cursor.insertBlock();
            }
            break;
        case 4: // the end of a paragraph deleted: it joins the next
            cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.deleteChar();
            break;
        case 5:
            if (random.bounded(2) == 0)
                doc->undo();
            else
                doc->redo();
            break;
        case 6: { // one edit block, two places
            // Both inserts fall inside one edit block, so the document sees one change at two
            // places.
            cursor.beginEditBlock();
            cursor.insertText(someWords());
            QTextCursor other(doc);
            other.setPosition(anywhere());
            other.insertText(someWords() + u'\n' + someWords());
            cursor.endEditBlock();
            break;
        }
        case 7: { // a word typed over
            cursor.select(QTextCursor::WordUnderCursor);
            cursor.insertText(words.at(random.bounded(int(words.size()))));
            break;
        }
        default:
            if (!m_f->live->issues().isEmpty()) {
                const auto issues = m_f->live->issues();
                // ignoreHere marks the reported places of a random word; wholeCheck then drops
                // them through isIgnoredAt.
                m_f->live->ignoreHere(issues.at(random.bounded(int(issues.size()))).word);
            }
            break;
        }
        // About one step in three runs the recheck, so several edits pile up between checks.
        if (random.bounded(3) == 0) {
            m_f->live->recheckEdits();
            QCOMPARE(m_f->live->issues(), wholeCheck());
            verifyViewMatchesIssues();
        }
    }
    m_f->live->recheckEdits();
    const QList<kit::SpellIssue> incremental = m_f->live->issues();
    QCOMPARE(incremental, wholeCheck());
    verifyViewMatchesIssues();
    // A full recheck must give the same list as the incremental one, ignored places included.
    m_f->live->recheckNow();
    QCOMPARE(m_f->live->issues(), incremental);
}

// A long stretch of typing without a pause, all over the text: the edits are more than are
// followed one by one.
void tst_LiveSpellingEdits::manyScatteredEditsBeforeOneCheck()
{
    QStringList paragraphs;
    for (int i = 0; i < 300; ++i)
        paragraphs << QStringLiteral("Rinse the sope and dry the dish.");
    m_f->editor.setPlainText(paragraphs.join(u'\n'));
    m_f->live->recheckNow();
    QTextDocument *doc = m_f->editor.document();
    // Every third paragraph from the last, 100 in all, is edited before one recheck, NextWord
    // moving 2 to 6 words in; even paragraphs gain "blorf", odd ones lose a word.
    for (int i = 299; i >= 0; i -= 3) {
        QTextCursor cursor(doc->findBlockByNumber(i));
        cursor.movePosition(QTextCursor::NextWord, QTextCursor::MoveAnchor, 2 + i % 5);
        if (i % 2 == 0) {
            cursor.insertText(QStringLiteral("blorf "));
        } else {
            cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
    }
    m_f->live->recheckEdits();
    QCOMPARE(m_f->live->issues(), wholeCheck());
    // Each paragraph began with one issue and the odd edits only delete, so passing 300 needs the
    // inserted "blorf" places to be found.
    QVERIFY(m_f->live->issues().size() > 300);
}

// Thousands of misspellings: the view is given those on screen and some around them, not all,
// and scrolling brings those that come into sight.
void tst_LiveSpellingEdits::longTextGivesViewUnderlinesAroundScreen()
{
    QStringList paragraphs;
    for (int i = 0; i < 3000; ++i)
        paragraphs << QStringLiteral("Paragraph %1: rinse the sope.").arg(i);
    m_f->editor.setPlainText(paragraphs.join(u'\n'));
    m_f->editor.resize(400, 300);
    m_f->editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_f->editor));
    m_f->live->recheckNow();
    QCOMPARE(m_f->live->issues().size(), 3000);
    // Returns -1 if any underline is not over "sope", else the number of underlines.
    const auto shownSope = [this] {
        const auto selections = m_f->editor.extraSelections();
        for (const auto &selection : selections) {
            if (selection.cursor.selectedText() != QLatin1String("sope"))
                return -1;
        }
        return int(selections.size());
    };
    const int shown = shownSope();
    // With 3000 issues the view gets only a window, at least one and fewer than 300 underlines,
    // starting at paragraph 0 while the view is at the top.
    QVERIFY2(shown > 0 && shown < 300, qPrintable(QString::number(shown)));
    QCOMPARE(m_f->editor.extraSelections().first().cursor.blockNumber(), 0);

    // Takes the first and last visible paragraphs from the viewport's corners and requires an
    // underline in each paragraph between; false if that range comes out empty.
    const auto onScreen = [this] {
        const QRect view = m_f->editor.viewport()->rect();
        const int top = m_f->editor.cursorForPosition(view.topLeft()).blockNumber();
        const int bottom = m_f->editor.cursorForPosition(view.bottomRight()).blockNumber();
        QSet<int> blocks;
        for (const auto &selection : m_f->editor.extraSelections())
            blocks.insert(selection.cursor.blockNumber());
        for (int block = top; block <= bottom; ++block) {
            if (!blocks.contains(block))
                return false;
        }
        return top <= bottom;
    };
    QScrollBar *bar = m_f->editor.verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QVERIFY(onScreen());
    QVERIFY(shownSope() > 0);
    bar->setValue(bar->maximum());
    QVERIFY(onScreen());
    // At the bottom the window reaches the last paragraph, 2999.
    QCOMPARE(m_f->editor.extraSelections().last().cursor.blockNumber(), 2999);

    // Paragraphs typed above the screen push the underlined words down with them.
    bar->setValue(bar->maximum() / 2);
    QTextCursor top(m_f->editor.document());
    // At the document start, above the screen: the two new paragraphs add one "sope", giving 3001
    // issues, and push every old paragraph down by two.
    top.insertText(QStringLiteral("New sope here.\nAnd more.\n"));
    m_f->live->recheckEdits();
    QCOMPARE(m_f->live->issues().size(), 3001);
    QVERIFY(onScreen());
    QVERIFY(shownSope() > 0);
    QCOMPARE(m_f->live->issues(), wholeCheck());
}

QTEST_MAIN(tst_LiveSpellingEdits)
#include "tst_livespellingedits.moc"
