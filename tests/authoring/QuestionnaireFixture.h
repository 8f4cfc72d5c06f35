#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QTemporaryDir;

// A fixture database for the questionnaire, in a temporary current directory: four SOPs and
// four questions whose questionnaire order (SortOrder) differs from their key order
// (QuestionID), so that a search that kept the key index would show itself.
//
//   order  QuestionID  Title            SOPId        SOPs: 1 Hands (required)
//   1      2           Cooling          2                  2 Cooling (not required)
//   2      3           Thawing          3                  3 Thawing (empty)
//   3      1           Reheating        4                  4 Reheating (not required)
//   4      4           Cooling again    2
//
// Answers are written and read as one character per question in questionnaire order:
// 'Y'/'N' answered, '.' open, 'y' open with a stale Response of true.
class QuestionnaireFixture
{
public:
    static const QStringList Titles;
    static const QList<int> IdsInOrder;

    QuestionnaireFixture();
    ~QuestionnaireFixture();

    void sql(const QStringList &statements);
    QList<QVariantList> sqlRows(const QString &statement);
    QVariant sqlValue(const QString &statement);

    void storeAnswers(const QString &states);
    QString storedAnswers();
    // SOPRequired of the SOPs in key order: '1', '0' or '-' for empty.
    QString requiredFlags();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
};
