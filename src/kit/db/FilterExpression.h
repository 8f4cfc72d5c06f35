#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace kit {

// A parsed filter expression of the form the screens use:
//
//     Completed = False
//     SOPRequired = True and not (SortOrder > 10)
//
// Grammar: comparisons `Field op Literal` (op one of = <> < > <= >=) and `Field IS [NOT] NULL`,
// joined with AND, OR, NOT and parentheses. Literals are True, False, Null, numbers and
// 'quoted text' ('' inside quotes stands for one quote). Keywords and field names ignore case.
//
// An empty field compares as it reads everywhere else in the dataset layer: an empty Boolean is
// false, an empty number 0, an empty text "". So "Completed = False" holds for a question whose
// Completed was never set, and "SOPRequired = True" does not. Only IS NULL sees the difference.
//
// The same expression is evaluated in two places that must agree: as SQL when a component reads
// its records, and in memory when a posted record is checked against its component's filter.
class FilterExpression
{
public:
    enum class LiteralKind { Boolean, Number, Text, Null };

    FilterExpression();
    ~FilterExpression();
    FilterExpression(const FilterExpression &other);
    FilterExpression &operator=(const FilterExpression &other);

    // Throws DbError with the position of the fault when the text is no valid expression.
    static FilterExpression parse(const QString &text);

    bool isEmpty() const;
    QString text() const { return m_text; }

    // Field names in the order they appear, as written.
    QStringList fieldNames() const;

    // The same expression with each literal taken as a value of the kind its field compares as
    // (`kindOf` gives it by the field name as written; Null leaves the literal as written):
    // "SortOrder = '2'" compares with the number 2, "Completed = 'True'" with true. A text that
    // is no value of that kind stays text.
    FilterExpression withLiteralsAs(const std::function<LiteralKind(const QString &)> &kindOf)
        const;

    // `column` maps a field name as written to the column name to use (throws when unknown).
    QString toSql(const std::function<QString(const QString &)> &column) const;

    // `value` gives a field's stored value by the name as written; a null QVariant is empty.
    bool matches(const std::function<QVariant(const QString &)> &value) const;

    struct Node;

private:
    QString m_text;
    std::shared_ptr<const Node> m_root;
};

} // namespace kit
