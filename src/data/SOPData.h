#pragma once

#include <kit/db/DataSource.h>
#include <kit/db/Database.h>
#include <kit/db/Query.h>
#include <kit/db/Table.h>

#include <QObject>
#include <QString>

#include <memory>

#include <vector>

// The data module: the one owner of the database connection and of every table, query and data
// source that the screens share. Screens reach them as members of the global `Data`, position,
// range, filter and post them directly, and pass the current SOP and step to one another as the
// current records of tblSOPListing and tblSOPSteps.
//
// The components are created closed; ConnectNexus opens the database "Data/Velmora.sqlite" below
// the current directory and every table. The queries stay closed until a screen opens them.
namespace kit {
class SpellChecker;
}

class TData : public QObject
{
    Q_OBJECT

public:
    explicit TData(QObject *parent = nullptr);
    ~TData() override;

    // The database file, relative to the current directory.
    static QString databaseFileName();

    bool ConnectNexus();
    void OpenAllTbls();
    void DataModuleCreate();

    void tblQuestionsAfterInsert(kit::Dataset &DataSet);
    void tblSOPStepsAfterInsert(kit::Dataset &DataSet);
    void tblHelpFileAfterInsert(kit::Dataset &DataSet);
    void tblFoodCodeAfterInsert(kit::Dataset &DataSet);
    void tblSOPDataAfterInsert(kit::Dataset &DataSet);
    void tblSOPListsAfterInsert(kit::Dataset &DataSet);
    void tblQuestionsBeforePost(kit::Dataset &DataSet);

    // Table components in the order in which OpenAllTbls opens them.
    const std::vector<kit::Table *> &tables() const { return m_tables; }

    kit::Database *nxDatabase;

    kit::Table *tblFacility;
    kit::Table *tblOrganization;
    kit::Table *tblHelpFile;
    kit::Table *tblFoodCode;
    kit::Table *tblQuestions;
    kit::Table *tblSOPListing;
    kit::Table *tblSOPLists;
    kit::Table *tblSOPSteps;
    kit::Table *tblSOPData;
    kit::Table *tblSOPIdReq;
    kit::Table *tblTrainingScreens;
    kit::Table *tblCopyList;
    kit::Table *tblFromStep;
    kit::Table *tblToStep;
    kit::Table *tblOpenQuestions;
    kit::Table *tblNonRequiredSOP;
    kit::Table *tblHelpDocs;

    kit::Query *sqlSOPDataNonVer;
    kit::Query *sqlSOPDataVerification;
    kit::Query *sqlSelectedLists;
    kit::Query *sqlAllHelpDocs;

    kit::DataSource *dsrFacility;
    kit::DataSource *dsrOrganization;
    kit::DataSource *dsrHelpFile;
    kit::DataSource *dsrFoodCode;
    kit::DataSource *dsrQuestions;
    kit::DataSource *dsrSOPData;
    kit::DataSource *dsrSOPListing;
    kit::DataSource *dsrSOPLists;
    kit::DataSource *dsrSOPSteps;
    kit::DataSource *dsrTrainingScreens;
    kit::DataSource *dsrNonReqSOP;
    kit::DataSource *dsrSOPDataNonVer;
    kit::DataSource *dsrSOPDataVerification;
    kit::DataSource *dsrSelectedLists;
    kit::DataSource *dsrHelpDocs;
    kit::DataSource *dsrAllHelpdocs;

    kit::Field *tblSOPIdReqSOPRequired;

    // The one spell checker of the program, made on first use: loading the dictionary takes a
    // moment that a start without spelling need not pay.
    kit::SpellChecker *AddictSpell31();

    QString AppPath;
    bool AuthoringAllowed = false;
    bool AuthoringMode = false;
    QString SpellText;

private:
    kit::Table *table(const QString &name, const QString &tableName, const QString &indexName);
    kit::Query *query(const QString &name, const QStringList &sql);
    kit::DataSource *source(kit::Dataset *dataset);
    void declareFields();

    std::vector<kit::Table *> m_tables;
    std::unique_ptr<kit::SpellChecker> m_spell;
};

// The single instance, created at program start right after the main window.
extern TData *Data;
