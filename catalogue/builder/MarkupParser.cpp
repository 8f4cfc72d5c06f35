#include "MarkupParser.h"

#include <QRegularExpression>

#include <algorithm>

namespace catalogue {

namespace {

bool isTableSeparatorRow(const QString &line)
{
    static const QRegularExpression separator(QStringLiteral("^\\|[\\s\\-:|]+$"));
    return separator.match(line).hasMatch() && line.contains(QLatin1Char('-'));
}

bool isPageBreak(const QString &line)
{
    static const QRegularExpression rule(QStringLiteral("^-{3,}$"));
    return rule.match(line).hasMatch();
}

QStringList splitCells(const QString &line)
{
    QString body = line.trimmed();
    if (body.startsWith(QLatin1Char('|')))
        body.remove(0, 1);
    if (body.endsWith(QLatin1Char('|')) && !body.endsWith(QStringLiteral("\\|")))
        body.chop(1);
    QStringList cells;
    QString cell;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c == QLatin1Char('\\') && i + 1 < body.size() && body.at(i + 1) == QLatin1Char('|')) {
            cell += QStringLiteral("\\|");
            ++i;
        } else if (c == QLatin1Char('|')) {
            cells << cell.trimmed();
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells << cell.trimmed();
    return cells;
}

} // namespace

MarkupLine MarkupParser::parseInline(const QString &text, QString *error)
{
    MarkupLine runs;
    MarkupRun current;
    auto flush = [&runs, &current] {
        if (current.text.isEmpty())
            return;
        if (!runs.isEmpty() && runs.last().sameStyle(current))
            runs.last().text += current.text;
        else
            runs << current;
        current.text.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (c == QLatin1Char('\\') && !next.isNull()) {
            current.text += next;
            ++i;
        } else if (c == QLatin1Char('*') && next == QLatin1Char('*')) {
            flush();
            current.bold = !current.bold;
            ++i;
        } else if (c == QLatin1Char('_') && next == QLatin1Char('_')) {
            flush();
            current.underline = !current.underline;
            ++i;
        } else if (c == QLatin1Char('*')) {
            flush();
            current.italic = !current.italic;
        } else {
            current.text += c;
        }
    }
    flush();
    if (error) {
        QStringList open;
        if (current.bold)
            open << QStringLiteral("**");
        if (current.italic)
            open << QStringLiteral("*");
        if (current.underline)
            open << QStringLiteral("__");
        *error = open.isEmpty() ? QString()
                                : QStringLiteral("unclosed %1 in \"%2\"")
                                      .arg(open.join(QStringLiteral(" and ")), text.left(60));
    }
    return runs;
}

MarkupDocument MarkupParser::parse(const QString &text, int firstLine)
{
    MarkupDocument doc;
    const QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .split(QLatin1Char('\n'));

    QString pending;            // text of the paragraph or bullet being collected
    MarkupBlock::Kind pendingKind = MarkupBlock::Kind::Paragraph;
    int pendingLine = 0;
    QList<QPair<int, QString>> tableLines;

    auto addInline = [&doc](MarkupBlock::Kind kind, const QString &body, int line) {
        QString error;
        MarkupBlock block;
        block.kind = kind;
        block.runs = parseInline(body.trimmed(), &error);
        if (!error.isEmpty())
            doc.errors << QStringLiteral("line %1: %2").arg(line).arg(error);
        doc.blocks << block;
    };
    auto flushPending = [&] {
        if (!pending.trimmed().isEmpty())
            addInline(pendingKind, pending, pendingLine);
        pending.clear();
        pendingKind = MarkupBlock::Kind::Paragraph;
    };
    auto flushTable = [&] {
        if (tableLines.isEmpty())
            return;
        MarkupBlock block;
        block.kind = MarkupBlock::Kind::Table;
        for (const auto &[line, row] : std::as_const(tableLines)) {
            const QStringList texts = splitCells(row);
            if (isTableSeparatorRow(row)) {
                if (block.rows.size() != 1 || !block.columnWeights.isEmpty()) {
                    doc.errors << QStringLiteral("line %1: a \"|---|\" row belongs right under "
                                                 "the header").arg(line);
                    continue;
                }
                for (const QString &cell : texts)
                    block.columnWeights << qMax<int>(1, cell.count(QLatin1Char('-')));
                if (block.columnWeights.size() != block.rows.first().size())
                    doc.errors << QStringLiteral("line %1: the \"|---|\" row has %2 cells, the "
                                                 "header %3").arg(line)
                                      .arg(block.columnWeights.size())
                                      .arg(block.rows.first().size());
                continue;
            }
            if (block.fill) {
                doc.errors << QStringLiteral("line %1: a \"...\" row ends its table").arg(line);
                continue;
            }
            if (!block.rows.isEmpty()
                && std::all_of(texts.begin(), texts.end(), [](const QString &cell) {
                       return cell == QStringLiteral("...") || cell == QString(QChar(0x2026));
                   })) {
                block.fill = true;
                continue;
            }
            QList<MarkupLine> cells;
            for (const QString &cell : texts) {
                QString error;
                cells << parseInline(cell, &error);
                if (!error.isEmpty())
                    doc.errors << QStringLiteral("line %1: %2").arg(line).arg(error);
            }
            if (!block.rows.isEmpty() && cells.size() != block.rows.first().size())
                doc.errors << QStringLiteral("line %1: table row has %2 cells, the header %3")
                                  .arg(line).arg(cells.size()).arg(block.rows.first().size());
            block.rows << cells;
        }
        doc.blocks << block;
        tableLines.clear();
    };

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &raw = lines.at(i);
        const QString line = raw.trimmed();
        const int lineNo = firstLine + int(i);
        if (line.isEmpty()) {
            flushPending();
            flushTable();
            continue;
        }
        if (line.startsWith(QLatin1Char('|'))) {
            flushPending();
            tableLines.append({lineNo, line});
            continue;
        }
        flushTable();
        if (isPageBreak(line)) {
            flushPending();
            MarkupBlock pageBreak;
            pageBreak.kind = MarkupBlock::Kind::PageBreak;
            doc.blocks << pageBreak;
        } else if (line.startsWith(QStringLiteral("## "))) {
            flushPending();
            addInline(MarkupBlock::Kind::SubHeading, line.mid(3), lineNo);
        } else if (line.startsWith(QStringLiteral("# "))) {
            flushPending();
            addInline(MarkupBlock::Kind::Heading, line.mid(2), lineNo);
        } else if (line.startsWith(QStringLiteral("- "))) {
            flushPending();
            pendingKind = MarkupBlock::Kind::Bullet;
            pending = line.mid(2);
            pendingLine = lineNo;
        } else {
            if (pending.isEmpty())
                pendingLine = lineNo;
            else
                pending += QLatin1Char(' ');
            pending += line;
        }
    }
    flushPending();
    flushTable();
    return doc;
}

} // namespace catalogue
