#pragma once

#include <kit/db/Database.h>
#include <kit/db/Table.h>

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// What the dataset tests share: a database from the real schema with three SOPs (Hands,
// Gloves, Cooling) and five steps, and tables declared over it as the screens declare theirs.
// A test class derives from it and calls setUpDatabase() in init() and tearDownDatabase() in
// cleanup().
class DatasetTest : public QObject
{
protected:
    // Moves a dataset as a comma-separated list says: next, prior, first, last, rowN
    // (setCurrentRow(N)) and byN (moveBy(N)).
    static void move(kit::Dataset &t, const QString &moves);

    void setUpDatabase();
    void tearDownDatabase();
    std::unique_ptr<kit::Table> sopListing(const QString &name = QStringLiteral("tblSOPListing"));
    std::unique_ptr<kit::Table> steps();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<kit::Database> m_db;
    QString m_path;
};
