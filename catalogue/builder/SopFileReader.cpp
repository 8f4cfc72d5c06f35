#include "SopFileReader.h"

#include "MarkupParser.h"

#include <QFile>
#include <QFileInfo>

namespace catalogue {

namespace {

enum class Section { Header, FoodLaw, PrintWording, Question, StepInstruction, StepItems,
                     StepHelp, Ignored };

bool parseYesNo(const QString &value, bool *ok)
{
    const QString v = value.trimmed().toLower();
    *ok = true;
    if (v == QLatin1String("yes") || v == QLatin1String("true"))
        return true;
    if (v == QLatin1String("no") || v == QLatin1String("false"))
        return false;
    *ok = false;
    return false;
}

void appendLine(SopText &text, const QString &line, int lineNo)
{
    if (text.markup.isEmpty() && line.trimmed().isEmpty())
        return; // leading blank lines of a section
    if (text.markup.isEmpty())
        text.line = lineNo;
    text.markup += line + QLatin1Char('\n');
}

} // namespace

SopEntry SopFileReader::parse(const QString &text, const QString &fileName, QStringList *errors)
{
    SopEntry sop;
    sop.fileName = fileName;
    auto error = [&](int line, const QString &message) {
        if (errors)
            errors->append(QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(message));
    };

    Section section = Section::Header;
    const QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const int lineNo = int(i) + 1;
        if (line.startsWith(QStringLiteral("//")))
            continue;
        if (line.startsWith(QStringLiteral("== "))) {
            const QString title = line.mid(3).trimmed().toLower();
            if (title == QLatin1String("food law")) {
                section = Section::FoodLaw;
            } else if (title == QLatin1String("print wording")) {
                section = Section::PrintWording;
            } else if (title == QLatin1String("question")) {
                section = Section::Question;
            } else if (title.startsWith(QLatin1String("step"))) {
                SopStep step;
                step.line = lineNo;
                const QString kind = title.mid(4).remove(QLatin1Char(':')).trimmed();
                if (kind == QLatin1String("list"))
                    step.kind = SopStep::Kind::List;
                else if (kind == QLatin1String("text"))
                    step.kind = SopStep::Kind::Text;
                else if (kind == QLatin1String("verification"))
                    step.kind = SopStep::Kind::Verification;
                else
                    error(lineNo, QStringLiteral("unknown step kind \"%1\" (list, text or "
                                                 "verification)").arg(kind));
                sop.steps << step;
                section = Section::StepInstruction;
            } else {
                error(lineNo, QStringLiteral("unknown section \"%1\"").arg(line.mid(3).trimmed()));
                section = Section::Ignored;
            }
            continue;
        }
        if (line.startsWith(QStringLiteral("-- "))) {
            const QString title = line.mid(3).trimmed().toLower();
            if (sop.steps.isEmpty() || section == Section::Header || section == Section::FoodLaw
                || section == Section::PrintWording || section == Section::Question) {
                error(lineNo, QStringLiteral("\"%1\" belongs inside a step").arg(line.trimmed()));
            } else if (title == QLatin1String("items")) {
                section = Section::StepItems;
            } else if (title == QLatin1String("help")) {
                section = Section::StepHelp;
            } else {
                error(lineNo, QStringLiteral("unknown step part \"%1\" (Items or Help)")
                                  .arg(line.mid(3).trimmed()));
            }
            continue;
        }
        switch (section) {
        case Section::Header: {
            if (line.trimmed().isEmpty())
                break;
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            if (colon <= 0) {
                error(lineNo, QStringLiteral("expected \"Key: value\""));
                break;
            }
            const QString key = line.left(colon).trimmed().toLower();
            const QString value = line.mid(colon + 1).trimmed();
            bool ok = true;
            if (key == QLatin1String("sopid")) {
                sop.sopId = value.toInt(&ok);
            } else if (key == QLatin1String("name")) {
                sop.name = value;
            } else if (key == QLatin1String("printtitle")) {
                sop.printTitle = value;
            } else if (key == QLatin1String("sortorder")) {
                sop.sortOrder = value.toInt(&ok);
            } else if (key == QLatin1String("canbemodified")) {
                sop.canBeModified = parseYesNo(value, &ok);
            } else if (key == QLatin1String("required")) {
                sop.required = parseYesNo(value, &ok);
            } else if (key == QLatin1String("questiontitle")) {
                sop.questionTitle = value;
            } else {
                error(lineNo, QStringLiteral("unknown key \"%1\"").arg(line.left(colon).trimmed()));
            }
            if (!ok)
                error(lineNo, QStringLiteral("cannot read the value \"%1\"").arg(value));
            break;
        }
        case Section::FoodLaw:
            appendLine(sop.foodLaw, line, lineNo);
            break;
        case Section::PrintWording:
            appendLine(sop.printWording, line, lineNo);
            break;
        case Section::Question:
            appendLine(sop.question, line, lineNo);
            break;
        case Section::StepInstruction:
            appendLine(sop.steps.last().instruction, line, lineNo);
            break;
        case Section::StepHelp:
            appendLine(sop.steps.last().help, line, lineNo);
            break;
        case Section::StepItems: {
            const QString item = line.trimmed();
            if (item.isEmpty())
                break;
            if (!item.startsWith(QStringLiteral("- "))) {
                error(lineNo, QStringLiteral("an item line starts with \"- \""));
                break;
            }
            sop.steps.last().items << item.mid(2).trimmed();
            break;
        }
        case Section::Ignored:
            break;
        }
    }
    if (errors) {
        for (const QString &problem : validate(sop))
            errors->append(QStringLiteral("%1: %2").arg(fileName, problem));
    }
    return sop;
}

SopEntry SopFileReader::read(const QString &path, QStringList *errors)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errors)
            errors->append(QStringLiteral("%1: cannot open: %2").arg(path, file.errorString()));
        return {};
    }
    return parse(QString::fromUtf8(file.readAll()), QFileInfo(path).fileName(), errors);
}

QStringList SopFileReader::validate(const SopEntry &sop)
{
    QStringList problems;
    auto checkMarkup = [&problems](const SopText &text, const QString &what) {
        if (text.isBlank()) {
            problems << QStringLiteral("%1 is empty").arg(what);
            return;
        }
        const MarkupDocument doc = MarkupParser::parse(text.markup, text.line);
        for (const QString &e : doc.errors)
            problems << QStringLiteral("%1: %2").arg(what, e);
    };
    if (sop.sopId <= 0)
        problems << QStringLiteral("SOPId is missing");
    if (sop.name.isEmpty() || sop.name.size() > kMaxName)
        problems << QStringLiteral("Name must have 1 to %1 characters").arg(kMaxName);
    if (sop.printTitle.isEmpty() || sop.printTitle.size() > kMaxPrintTitle)
        problems << QStringLiteral("PrintTitle must have 1 to %1 characters").arg(kMaxPrintTitle);
    if (sop.sortOrder <= 0)
        problems << QStringLiteral("SortOrder is missing");
    checkMarkup(sop.foodLaw, QStringLiteral("Food Law"));
    checkMarkup(sop.printWording, QStringLiteral("Print Wording"));
    if (sop.required) {
        if (!sop.questionTitle.isEmpty() || !sop.question.isBlank())
            problems << QStringLiteral("a required SOP has no question");
    } else {
        if (sop.questionTitle.isEmpty() || sop.questionTitle.size() > kMaxQuestionTitle)
            problems << QStringLiteral("QuestionTitle must have 1 to %1 characters")
                            .arg(kMaxQuestionTitle);
        checkMarkup(sop.question, QStringLiteral("Question"));
    }
    if (sop.steps.isEmpty())
        problems << QStringLiteral("the SOP has no step");
    bool hasVerification = false;
    for (qsizetype i = 0; i < sop.steps.size(); ++i) {
        const SopStep &step = sop.steps.at(i);
        const QString where = QStringLiteral("step %1 (line %2)").arg(i + 1).arg(step.line);
        checkMarkup(step.instruction, where + QStringLiteral(" instruction"));
        checkMarkup(step.help, where + QStringLiteral(" help"));
        if (step.kind == SopStep::Kind::Verification)
            hasVerification = true;
        if (step.kind == SopStep::Kind::List && step.items.size() < kMinListItems)
            problems << QStringLiteral("%1: a list step needs at least %2 items")
                            .arg(where).arg(kMinListItems);
        if (step.kind != SopStep::Kind::List && !step.items.isEmpty())
            problems << QStringLiteral("%1: only list steps have items").arg(where);
        for (const QString &item : step.items) {
            if (item.size() > kMaxItem)
                problems << QStringLiteral("%1: item longer than %2 characters: %3")
                                .arg(where).arg(kMaxItem).arg(item.left(40));
        }
    }
    if (!sop.steps.isEmpty() && !hasVerification)
        problems << QStringLiteral("the SOP has no verification step");
    return problems;
}

} // namespace catalogue
