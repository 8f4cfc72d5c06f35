#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kit {

class Dataset;

// The connection to one SQLite database file, shared by every dataset of a data module.
//
// It never creates a database: connecting to a path where no file is fails with a DbError, so
// that a start from the wrong folder reports the missing tables instead of creating empty ones.
// The connection is made by the first dataset that opens.
//
// Writes go through Transaction, which nests with savepoints: a dataset's post, including any
// post that its BeforePost handler makes through another dataset, is all written or not at all.
class Database : public QObject
{
    Q_OBJECT

public:
    explicit Database(QObject *parent = nullptr);
    ~Database() override;

    void setPath(const QString &path);
    QString path() const { return m_path; }

    bool isConnected() const { return m_connected; }
    void connect();
    void disconnect();

    // The open connection; connects first when needed.
    QSqlDatabase connection();

    // A statement prepared once and reused until disconnect(), straight on SQLite's handle of
    // the connection: reading records is the hot path of every screen, and Qt's result cache
    // would double its cost. The statement comes back reset, its bindings cleared.
    sqlite3_stmt *rawStatement(const QString &sql);
    // The value of a column of the current row of a raw statement, as Qt's driver would give it.
    static QVariant rawValue(sqlite3_stmt *statement, int column);
    // Binds a value in the form toSqlValue() gives (position from 1).
    static void rawBind(sqlite3_stmt *statement, int position, const QVariant &value);
    QString rawError() const;
    // Rows changed by the last raw write, and the rowid of the last insert.
    int rawChanges() const;
    qint64 rawLastInsertRowid() const;
    // Steps a write statement once and resets it; a failure throws DbError prefixed by context.
    void stepOnce(sqlite3_stmt *statement, const QString &context = QString());
    // Runs one statement through a cached raw statement.
    void execRaw(const QString &sql);

    // Runs one statement, throwing DbError with the database's message on failure.
    void exec(const QString &sql);

    // Column names of a table as stored (empty when the table does not exist), and the key
    // columns of one of its indexes (std::nullopt-like empty list plus found flag).
    QStringList tableColumns(const QString &table);
    QString rowidAlias(const QString &table);
    // The type a column was declared with, as written in the table's definition.
    QString columnType(const QString &table, const QString &column);
    bool indexColumns(const QString &table, const QString &index, QStringList *columns);

    // The form in which a value is bound to SQLite: Booleans as 0/1, dates as 'YYYY-MM-DD'.
    static QVariant toSqlValue(const QVariant &value);
    // Orders two bound values as SQLite's ORDER BY does with the BINARY collation:
    // NULL < numbers < text < blobs.
    static int compareSqlValues(const QVariant &a, const QVariant &b);

    // A dataset that wrote through a transaction nested in another still open: should the outer
    // one be rolled back, the dataset reads its records again rather than show what was undone.
    void noteNestedWrite(Dataset *dataset);

    class Transaction
    {
    public:
        explicit Transaction(Database &db);
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        void commit();

    private:
        Database &m_db;
        QString m_name;
        bool m_done = false;
    };

private:
    QString m_path;
    QString m_connectionName;
    bool m_connected = false;
    int m_savepointDepth = 0;
    int m_savepointCounter = 0;
    QHash<QString, sqlite3_stmt *> m_rawStatements;
    sqlite3 *m_handle = nullptr;
    QHash<QString, QStringList> m_columns;
    struct NestedWrite
    {
        int depth;
        QPointer<Dataset> dataset;
    };
    std::vector<NestedWrite> m_nestedWrites;
};

} // namespace kit
