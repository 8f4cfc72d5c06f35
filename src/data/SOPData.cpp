#include "SOPData.h"

#include <kit/services/Messages.h>
#include <kit/spell/SpellChecker.h>

#include <QDir>

using kit::Dataset;
using kit::FieldKind;

TData *Data = nullptr;

TData::TData(QObject *parent)
    : QObject(parent)
    , nxDatabase(new kit::Database(this))
{
    setObjectName(QStringLiteral("Data"));
    const QString pk = QStringLiteral("PrimaryKey");
    const QString primary = QStringLiteral("Primary");
    const QString sopIndex = QStringLiteral("SOPIndex");

    // Creation order is opening order.
    tblFacility = table(QStringLiteral("tblFacility"), QStringLiteral("Facility"), QString());
    tblOrganization = table(QStringLiteral("tblOrganization"), QStringLiteral("Organization"),
                            QString());
    tblHelpFile = table(QStringLiteral("tblHelpFile"), QStringLiteral("HelpFile"), pk);
    tblFoodCode = table(QStringLiteral("tblFoodCode"), QStringLiteral("FoodCode"), pk);
    tblQuestions = table(QStringLiteral("tblQuestions"), QStringLiteral("Questions"), pk);
    tblSOPListing = table(QStringLiteral("tblSOPListing"), QStringLiteral("SOPListing"), sopIndex);
    tblSOPLists = table(QStringLiteral("tblSOPLists"), QStringLiteral("SOPLists"), primary);
    tblSOPSteps = table(QStringLiteral("tblSOPSteps"), QStringLiteral("SOPSteps"), primary);
    tblSOPData = table(QStringLiteral("tblSOPData"), QStringLiteral("SOPData"), pk);
    tblSOPIdReq = table(QStringLiteral("tblSOPIdReq"), QStringLiteral("SOPListing"),
                        QStringLiteral("SOPIdIndex"));
    tblTrainingScreens = table(QStringLiteral("tblTrainingScreens"), QStringLiteral("Training"),
                               QString());
    tblCopyList = table(QStringLiteral("tblCopyList"), QStringLiteral("SOPLists"), primary);
    tblFromStep = table(QStringLiteral("tblFromStep"), QStringLiteral("SOPSteps"), primary);
    tblToStep = table(QStringLiteral("tblToStep"), QStringLiteral("SOPSteps"), primary);
    tblOpenQuestions = table(QStringLiteral("tblOpenQuestions"), QStringLiteral("Questions"), pk);
    tblNonRequiredSOP = table(QStringLiteral("tblNonRequiredSOP"), QStringLiteral("SOPListing"),
                              sopIndex);
    tblHelpDocs = table(QStringLiteral("tblHelpDocs"), QStringLiteral("HelpDocs"), pk);

    tblOpenQuestions->setFilter(QStringLiteral("Completed = False"));
    tblOpenQuestions->setFiltered(true);
    tblNonRequiredSOP->setFilter(QStringLiteral("SopRequired = False"));
    tblNonRequiredSOP->setFiltered(true);

    // A step's items and results print in the order in which the SOP Designer shows them (the
    // order in which they were added), so that two prints of one SOP are the same document.
    sqlSOPDataNonVer = query(QStringLiteral("sqlSOPDataNonVer"),
                             {QStringLiteral("Select * from SOPData"),
                              QStringLiteral("Where (Verification <> True) and (SOPStepID = :StepID)"),
                              QStringLiteral("Order By rowid")});
    sqlSOPDataVerification = query(
        QStringLiteral("sqlSOPDataVerification"),
        {QStringLiteral("Select * from SOPData"),
         QStringLiteral("Where (Verification = True) and (SOPID = :SOPListingID)"),
         QStringLiteral("Order By SOPID, SOPStepId")});
    sqlSelectedLists = query(QStringLiteral("sqlSelectedLists"),
                             {QStringLiteral("Select * from SOPLists "),
                              QStringLiteral("Where (SOPStepId = :StepId) and (ItemSelected = True) "),
                              QStringLiteral("Order By rowid")});
    sqlAllHelpDocs = query(QStringLiteral("sqlAllHelpDocs"),
                           {QStringLiteral("Select DocPath, DocName from HelpDocs"),
                            QStringLiteral("Order By DocPath, DocName")});

    declareFields();
    tblSOPIdReqSOPRequired = tblSOPIdReq->fieldByName(QStringLiteral("SOPRequired"));

    dsrFacility = source(tblFacility);
    dsrOrganization = source(tblOrganization);
    dsrHelpFile = source(tblHelpFile);
    dsrFoodCode = source(tblFoodCode);
    dsrQuestions = source(tblQuestions);
    dsrSOPData = source(tblSOPData);
    dsrSOPListing = source(tblSOPListing);
    dsrSOPLists = source(tblSOPLists);
    dsrSOPSteps = source(tblSOPSteps);
    dsrTrainingScreens = source(tblTrainingScreens);
    dsrNonReqSOP = source(tblNonRequiredSOP);
    dsrSOPDataNonVer = source(sqlSOPDataNonVer);
    dsrSOPDataVerification = source(sqlSOPDataVerification);
    dsrSelectedLists = source(sqlSelectedLists);
    dsrHelpDocs = source(tblHelpDocs);
    dsrAllHelpdocs = source(sqlAllHelpDocs);

    tblQuestions->afterInsert = [this](Dataset &d) { tblQuestionsAfterInsert(d); };
    tblQuestions->beforePost = [this](Dataset &d) { tblQuestionsBeforePost(d); };
    tblSOPSteps->afterInsert = [this](Dataset &d) { tblSOPStepsAfterInsert(d); };
    tblHelpFile->afterInsert = [this](Dataset &d) { tblHelpFileAfterInsert(d); };
    tblFoodCode->afterInsert = [this](Dataset &d) { tblFoodCodeAfterInsert(d); };
    tblSOPData->afterInsert = [this](Dataset &d) { tblSOPDataAfterInsert(d); };
    tblSOPLists->afterInsert = [this](Dataset &d) { tblSOPListsAfterInsert(d); };

    DataModuleCreate();
}

TData::~TData()
{
    m_spell.reset();
    // Components go before the connection they use; a pending edit is dropped, not posted.
    const QObjectList components = children();
    for (QObject *child : components) {
        if (child != nxDatabase)
            delete child;
    }
    delete nxDatabase;
}

QString TData::databaseFileName()
{
    return QStringLiteral("Data/Velmora.sqlite");
}

kit::Table *TData::table(const QString &name, const QString &tableName, const QString &indexName)
{
    auto *t = new kit::Table(nxDatabase, name, tableName, this);
    t->setIndexName(indexName);
    m_tables.push_back(t);
    return t;
}

kit::Query *TData::query(const QString &name, const QStringList &sql)
{
    auto *q = new kit::Query(nxDatabase, name, this);
    q->setSql(sql);
    return q;
}

kit::DataSource *TData::source(kit::Dataset *dataset)
{
    auto *s = new kit::DataSource(dataset, this);
    s->setObjectName(QStringLiteral("dsr") + dataset->objectName().mid(3));
    return s;
}

kit::SpellChecker *TData::AddictSpell31()
{
    if (!m_spell)
        m_spell = std::make_unique<kit::SpellChecker>();
    return m_spell.get();
}

void TData::DataModuleCreate()
{
    AuthoringAllowed = false;
    AuthoringMode = false;
}

bool TData::ConnectNexus()
{
    nxDatabase->disconnect();
    nxDatabase->setPath(QDir::current().filePath(databaseFileName()));
    bool result = true;
    try {
        OpenAllTbls();
    } catch (const std::exception &) {
        result = false;
    }
    return result;
}

void TData::OpenAllTbls()
{
    for (kit::Table *t : m_tables) {
        try {
            t->open();
        } catch (const std::exception &) {
            kit::Messages::instance().showMessage(t->objectName() + QStringLiteral(" - Table: ")
                                                  + t->tableName());
        }
    }
}

void TData::tblQuestionsAfterInsert(Dataset &DataSet)
{
    DataSet.fieldByName(QStringLiteral("Completed"))->setAsBoolean(false);
}

void TData::tblSOPStepsAfterInsert(Dataset &DataSet)
{
    DataSet.fieldByName(QStringLiteral("SOPId"))
        ->setAsInteger(tblSOPListing->fieldByName(QStringLiteral("SOPId"))->asInteger());
    DataSet.fieldByName(QStringLiteral("Completed"))->setAsBoolean(false);
    DataSet.fieldByName(QStringLiteral("Verification"))->setAsBoolean(false);
}

void TData::tblHelpFileAfterInsert(Dataset &DataSet)
{
    DataSet.fieldByName(QStringLiteral("SOPStepId"))
        ->setAsInteger(tblSOPSteps->fieldByName(QStringLiteral("SOPStepID"))->asInteger());
}

void TData::tblFoodCodeAfterInsert(Dataset &DataSet)
{
    DataSet.fieldByName(QStringLiteral("SOPDetailId"))
        ->setAsInteger(tblSOPListing->fieldByName(QStringLiteral("SOPId"))->asInteger());
}

void TData::tblSOPDataAfterInsert(Dataset &DataSet)
{
    DataSet.fieldByName(QStringLiteral("SOPId"))
        ->setAsInteger(tblSOPListing->fieldByName(QStringLiteral("SOPId"))->asInteger());
    DataSet.fieldByName(QStringLiteral("SOPStepId"))
        ->setAsInteger(tblSOPSteps->fieldByName(QStringLiteral("SOPStepID"))->asInteger());
    DataSet.fieldByName(QStringLiteral("Verification"))
        ->setAsBoolean(tblSOPSteps->fieldByName(QStringLiteral("Verification"))->asBoolean());
}

void TData::tblSOPListsAfterInsert(Dataset &DataSet)
{
    DataSet.fieldByName(QStringLiteral("SOPStepId"))
        ->setAsInteger(tblSOPSteps->fieldByName(QStringLiteral("SOPStepID"))->asInteger());
    DataSet.fieldByName(QStringLiteral("ItemSelected"))->setAsBoolean(false);
}

void TData::tblQuestionsBeforePost(Dataset &DataSet)
{
    if (!DataSet.fieldByName(QStringLiteral("Completed"))->asBoolean())
        return;
    tblSOPIdReq->cancelRange();
    tblSOPIdReq->setRange({DataSet.fieldByName(QStringLiteral("SOPId"))->asInteger()});
    // A question that names no SOP has nobody's flag to set; editing the empty range would
    // insert a stray SOP.
    if (tblSOPIdReq->isEmpty())
        return;
    tblSOPIdReq->edit();
    tblSOPIdReqSOPRequired->setAsBoolean(
        DataSet.fieldByName(QStringLiteral("Response"))->asBoolean());
    tblSOPIdReq->post();
}
