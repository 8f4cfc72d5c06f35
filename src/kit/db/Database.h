#pragma once

#include "StatementCache.h"

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>

#include <vector>

namespace kit {

class Dataset;

// The connection to one SQLite database file, shared by every dataset of a data module.
//
// It never creates a database: connecting to a path where no file is fails with a DbError, so
// that a start from the wrong folder reports the missing tables instead of creating empty ones.
// The connection is made by the first dataset that opens.
//
// Reads and writes of records go through the connection's StatementCache (statements()).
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

    // The prepared statements and schema look-ups of the connection; connects first when
    // needed.
    StatementCache &statements();

    // Runs one statement through Qt's driver, throwing DbError with the database's message.
    void exec(const QString &sql);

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
    StatementCache m_statements;
    struct NestedWrite
    {
        int depth;
        QPointer<Dataset> dataset;
    };
    std::vector<NestedWrite> m_nestedWrites;
};

} // namespace kit
