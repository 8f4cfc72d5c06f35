#include "FilterExpression.h"

#include "DbError.h"

#include <QDate>

#include <cmath>
#include <vector>

namespace kit {

struct FilterExpression::Node
{
    enum class Op { And, Or, Not, Compare, IsNull, IsNotNull };
    Op op = Op::Compare;
    std::vector<std::shared_ptr<const Node>> children;
    QString field;
    QString comparator;   // = <> < > <= >=
    LiteralKind literalKind = LiteralKind::Null;
    QVariant literal;
};

namespace {

using Node = FilterExpression::Node;
using NodePtr = std::shared_ptr<const Node>;

struct Token
{
    enum class Kind { Ident, Number, Text, Op, LParen, RParen, End };
    Kind kind = Kind::End;
    QString text;
    int pos = 0;
};

class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text) { tokenize(); }

    NodePtr parse()
    {
        NodePtr root = parseOr();
        if (peek().kind != Token::Kind::End)
            fail(QStringLiteral("unexpected '%1'").arg(peek().text), peek().pos);
        return root;
    }

private:
    [[noreturn]] void fail(const QString &what, int pos) const
    {
        throw DbError(QStringLiteral("Invalid filter expression \"%1\": %2 at position %3")
                          .arg(m_text, what)
                          .arg(pos + 1));
    }

    void tokenize()
    {
        const int n = int(m_text.size());
        int i = 0;
        while (i < n) {
            const QChar c = m_text.at(i);
            if (c.isSpace()) {
                ++i;
                continue;
            }
            Token t;
            t.pos = i;
            if (c.isLetter() || c == u'_') {
                int j = i;
                while (j < n && (m_text.at(j).isLetterOrNumber() || m_text.at(j) == u'_'))
                    ++j;
                t.kind = Token::Kind::Ident;
                t.text = m_text.mid(i, j - i);
                i = j;
            } else if (c.isDigit() || ((c == u'-' || c == u'.') && i + 1 < n
                                       && m_text.at(i + 1).isDigit())) {
                int j = i + 1;
                while (j < n && (m_text.at(j).isDigit() || m_text.at(j) == u'.'))
                    ++j;
                t.kind = Token::Kind::Number;
                t.text = m_text.mid(i, j - i);
                i = j;
            } else if (c == u'\'') {
                QString s;
                int j = i + 1;
                for (;;) {
                    if (j >= n)
                        fail(QStringLiteral("unterminated text"), i);
                    if (m_text.at(j) == u'\'') {
                        if (j + 1 < n && m_text.at(j + 1) == u'\'') {
                            s += u'\'';
                            j += 2;
                            continue;
                        }
                        break;
                    }
                    s += m_text.at(j++);
                }
                t.kind = Token::Kind::Text;
                t.text = s;
                i = j + 1;
            } else if (c == u'(' || c == u')') {
                t.kind = c == u'(' ? Token::Kind::LParen : Token::Kind::RParen;
                t.text = c;
                ++i;
            } else if (c == u'=' || c == u'<' || c == u'>') {
                QString op = c;
                if (i + 1 < n) {
                    const QChar d = m_text.at(i + 1);
                    if ((c == u'<' && (d == u'>' || d == u'=')) || (c == u'>' && d == u'='))
                        op += d;
                }
                t.kind = Token::Kind::Op;
                t.text = op;
                i += int(op.size());
            } else {
                fail(QStringLiteral("unexpected character '%1'").arg(c), i);
            }
            m_tokens.push_back(t);
        }
        Token end;
        end.pos = n;
        m_tokens.push_back(end);
    }

    const Token &peek() const { return m_tokens[m_pos]; }
    Token take() { return m_tokens[m_pos++]; }

    bool takeKeyword(const char *word)
    {
        if (peek().kind == Token::Kind::Ident
            && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
            ++m_pos;
            return true;
        }
        return false;
    }

    NodePtr parseOr()
    {
        NodePtr left = parseAnd();
        while (takeKeyword("or")) {
            auto n = std::make_shared<Node>();
            n->op = Node::Op::Or;
            n->children = {left, parseAnd()};
            left = n;
        }
        return left;
    }

    NodePtr parseAnd()
    {
        NodePtr left = parseNot();
        while (takeKeyword("and")) {
            auto n = std::make_shared<Node>();
            n->op = Node::Op::And;
            n->children = {left, parseNot()};
            left = n;
        }
        return left;
    }

    NodePtr parseNot()
    {
        if (takeKeyword("not")) {
            auto n = std::make_shared<Node>();
            n->op = Node::Op::Not;
            n->children = {parseNot()};
            return n;
        }
        return parsePrimary();
    }

    NodePtr parsePrimary()
    {
        if (peek().kind == Token::Kind::LParen) {
            take();
            NodePtr inner = parseOr();
            if (peek().kind != Token::Kind::RParen)
                fail(QStringLiteral("')' expected"), peek().pos);
            take();
            return inner;
        }
        if (peek().kind != Token::Kind::Ident || isKeyword(peek().text))
            fail(QStringLiteral("field name expected"), peek().pos);
        auto n = std::make_shared<Node>();
        n->field = take().text;
        if (takeKeyword("is")) {
            n->op = takeKeyword("not") ? Node::Op::IsNotNull : Node::Op::IsNull;
            if (!takeKeyword("null"))
                fail(QStringLiteral("NULL expected"), peek().pos);
            return n;
        }
        if (peek().kind != Token::Kind::Op)
            fail(QStringLiteral("comparison expected"), peek().pos);
        n->op = Node::Op::Compare;
        n->comparator = take().text;
        const Token lit = take();
        switch (lit.kind) {
        case Token::Kind::Number: {
            bool ok = false;
            const double d = lit.text.toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("invalid number '%1'").arg(lit.text), lit.pos);
            n->literalKind = FilterExpression::LiteralKind::Number;
            n->literal = d;
            break;
        }
        case Token::Kind::Text:
            n->literalKind = FilterExpression::LiteralKind::Text;
            n->literal = lit.text;
            break;
        case Token::Kind::Ident:
            if (lit.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
                n->literalKind = FilterExpression::LiteralKind::Boolean;
                n->literal = true;
            } else if (lit.text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
                n->literalKind = FilterExpression::LiteralKind::Boolean;
                n->literal = false;
            } else if (lit.text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
                n->literalKind = FilterExpression::LiteralKind::Null;
            } else {
                fail(QStringLiteral("value expected, found '%1'").arg(lit.text), lit.pos);
            }
            break;
        default:
            fail(QStringLiteral("value expected"), lit.pos);
        }
        return n;
    }

    static bool isKeyword(const QString &s)
    {
        for (const char *k : {"and", "or", "not", "is", "null", "true", "false"}) {
            if (s.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    QString m_text;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
};

void collectFields(const NodePtr &n, QStringList &out)
{
    if (!n)
        return;
    if (!n->field.isEmpty())
        out << n->field;
    for (const auto &c : n->children)
        collectFields(c, out);
}

QString toSqlNode(const NodePtr &n, const std::function<QString(const QString &)> &column)
{
    switch (n->op) {
    case Node::Op::And:
        return QStringLiteral("(%1 AND %2)")
            .arg(toSqlNode(n->children[0], column), toSqlNode(n->children[1], column));
    case Node::Op::Or:
        return QStringLiteral("(%1 OR %2)")
            .arg(toSqlNode(n->children[0], column), toSqlNode(n->children[1], column));
    case Node::Op::Not:
        return QStringLiteral("(NOT %1)").arg(toSqlNode(n->children[0], column));
    case Node::Op::IsNull:
        return QStringLiteral("(\"%1\" IS NULL)").arg(column(n->field));
    case Node::Op::IsNotNull:
        return QStringLiteral("(\"%1\" IS NOT NULL)").arg(column(n->field));
    case Node::Op::Compare:
        break;
    }
    const QString col = QStringLiteral("\"%1\"").arg(column(n->field));
    switch (n->literalKind) {
    case FilterExpression::LiteralKind::Null:
        // Comparing with NULL is never true, in SQL as in memory.
        return QStringLiteral("(0)");
    case FilterExpression::LiteralKind::Boolean:
        return QStringLiteral("((IFNULL(%1, 0) <> 0) %2 %3)")
            .arg(col, n->comparator, n->literal.toBool() ? u"1"_qs : u"0"_qs);
    case FilterExpression::LiteralKind::Number:
        return QStringLiteral("(IFNULL(%1, 0) %2 %3)")
            .arg(col, n->comparator,
                 QString::number(n->literal.toDouble(), 'g', 17));
    case FilterExpression::LiteralKind::Text: {
        QString quoted = n->literal.toString();
        quoted.replace(u'\'', QStringLiteral("''"));
        return QStringLiteral("(IFNULL(%1, '') %2 '%3')")
            .arg(col, n->comparator, quoted);
    }
    }
    return QStringLiteral("(0)");
}

template<typename T>
bool applyComparator(const QString &op, const T &a, const T &b)
{
    if (op == u"=")
        return a == b;
    if (op == u"<>")
        return !(a == b);
    if (op == u"<")
        return a < b;
    if (op == u">")
        return b < a;
    if (op == u"<=")
        return !(b < a);
    return !(a < b); // >=
}

double numberOf(const QVariant &v)
{
    if (v.isNull())
        return 0.0;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        return ok ? d : 0.0;
    }
    return v.toDouble();
}

QString textOf(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

bool matchNode(const NodePtr &n, const std::function<QVariant(const QString &)> &value)
{
    switch (n->op) {
    case Node::Op::And:
        return matchNode(n->children[0], value) && matchNode(n->children[1], value);
    case Node::Op::Or:
        return matchNode(n->children[0], value) || matchNode(n->children[1], value);
    case Node::Op::Not:
        return !matchNode(n->children[0], value);
    case Node::Op::IsNull:
        return value(n->field).isNull();
    case Node::Op::IsNotNull:
        return !value(n->field).isNull();
    case Node::Op::Compare:
        break;
    }
    const QVariant v = value(n->field);
    switch (n->literalKind) {
    case FilterExpression::LiteralKind::Null:
        return false;
    case FilterExpression::LiteralKind::Boolean:
        return applyComparator(n->comparator, int(numberOf(v) != 0.0),
                               int(n->literal.toBool()));
    case FilterExpression::LiteralKind::Number:
        return applyComparator(n->comparator, numberOf(v), n->literal.toDouble());
    case FilterExpression::LiteralKind::Text:
        return applyComparator(n->comparator, textOf(v).toUtf8(),
                               n->literal.toString().toUtf8());
    }
    return false;
}

NodePtr withLiteralsAs(const NodePtr &n,
                       const std::function<FilterExpression::LiteralKind(const QString &)> &kindOf)
{
    using Kind = FilterExpression::LiteralKind;
    if (n->op != Node::Op::Compare) {
        if (n->children.empty())
            return n;
        auto copy = std::make_shared<Node>(*n);
        for (auto &c : copy->children)
            c = withLiteralsAs(c, kindOf);
        return copy;
    }
    const Kind wanted = kindOf(n->field);
    if (wanted == Kind::Null || wanted == n->literalKind || n->literalKind == Kind::Null)
        return n;
    auto copy = std::make_shared<Node>(*n);
    const QString text = n->literal.toString().trimmed();
    switch (wanted) {
    case Kind::Number:
        if (n->literalKind == Kind::Text) {
            bool ok = false;
            const double d = text.toDouble(&ok);
            if (!ok || !std::isfinite(d))
                return n;
            copy->literal = d;
        } else {
            copy->literal = n->literal.toBool() ? 1.0 : 0.0;
        }
        break;
    case Kind::Boolean:
        if (n->literalKind == Kind::Text) {
            if (text.compare(u"true", Qt::CaseInsensitive) == 0)
                copy->literal = true;
            else if (text.compare(u"false", Qt::CaseInsensitive) == 0)
                copy->literal = false;
            else
                return n;
        } else {
            return n; // a number compares with a Boolean as 0 or 1 already
        }
        break;
    case Kind::Text:
        if (n->literalKind != Kind::Number)
            return n;
        copy->literal = QString::number(n->literal.toDouble(), 'g', 17);
        break;
    case Kind::Null:
        return n;
    }
    copy->literalKind = wanted;
    return copy;
}

} // namespace

FilterExpression::FilterExpression() = default;
FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(const FilterExpression &other) = default;
FilterExpression &FilterExpression::operator=(const FilterExpression &other) = default;

FilterExpression FilterExpression::parse(const QString &text)
{
    FilterExpression e;
    e.m_text = text;
    if (!text.trimmed().isEmpty())
        e.m_root = Parser(text).parse();
    return e;
}

bool FilterExpression::isEmpty() const
{
    return !m_root;
}

QStringList FilterExpression::fieldNames() const
{
    QStringList out;
    collectFields(m_root, out);
    return out;
}

FilterExpression FilterExpression::withLiteralsAs(
    const std::function<LiteralKind(const QString &)> &kindOf) const
{
    FilterExpression e = *this;
    if (m_root)
        e.m_root = kit::withLiteralsAs(m_root, kindOf);
    return e;
}

QString FilterExpression::toSql(const std::function<QString(const QString &)> &column) const
{
    return m_root ? toSqlNode(m_root, column) : QStringLiteral("(1)");
}

bool FilterExpression::matches(const std::function<QVariant(const QString &)> &value) const
{
    return !m_root || matchNode(m_root, value);
}

} // namespace kit
