-- The Velmora database: eleven tables and their named indexes.
-- Used by the catalogue builder and by the test fixtures. The program itself creates nothing.
--
-- Index naming: SQLite names indexes per database, the program names them per table, so an
-- index is stored as "<Table>.<IndexName>" (for example "SOPSteps.Primary"). A component that
-- names no index uses the table's default index, "<Table>.Default", or the row order without one.
--
-- Value forms: Boolean 0/1, date 'YYYY-MM-DD', float REAL, memo TEXT (RTF), blob BLOB (JPEG).

CREATE TABLE Facility (
    FacilityName  VARCHAR(40),
    Address       VARCHAR(30),
    Address2      VARCHAR(30),
    City          VARCHAR(30),
    State         VARCHAR(2),
    ZipCode       VARCHAR(10),
    Phone         VARCHAR(14),
    County        VARCHAR(30),
    FaxNumber     VARCHAR(14),
    WebSite       VARCHAR(50),
    FacilityType  VARCHAR(30),
    FacilityLogo  BLOB,
    NoPictures    BOOLEAN,
    SystemFont    VARCHAR(30),
    FontSize      REAL
);

CREATE TABLE Organization (
    FacilityName  VARCHAR(40),
    Address       VARCHAR(30),
    Address2      VARCHAR(30),
    City          VARCHAR(30),
    State         VARCHAR(2),
    ZipCode       VARCHAR(10),
    Phone         VARCHAR(14),
    County        VARCHAR(30),
    FaxNumber     VARCHAR(14),
    WebSite       VARCHAR(100),
    OrgLogo       BLOB
);

CREATE TABLE HelpFile (
    SOPStepID     INTEGER,
    HelpTopic     TEXT
);
CREATE INDEX "HelpFile.PrimaryKey" ON HelpFile (SOPStepID);

CREATE TABLE FoodCode (
    SOPDetailID   INTEGER,
    FoodLaw       TEXT,
    PrintVerbiage TEXT
);
CREATE INDEX "FoodCode.PrimaryKey" ON FoodCode (SOPDetailID);

CREATE TABLE Questions (
    SortOrder     INTEGER,
    QuestionID    INTEGER PRIMARY KEY AUTOINCREMENT,
    ParentID      INTEGER,
    Question      TEXT,
    Completed     BOOLEAN,
    SOPId         INTEGER,
    Response      BOOLEAN,
    Title         VARCHAR(150)
);
CREATE INDEX "Questions.PrimaryKey" ON Questions (SortOrder, QuestionID);
CREATE UNIQUE INDEX "Questions.QuestionId" ON Questions (QuestionID);

CREATE TABLE SOPListing (
    SOPName       VARCHAR(150),
    SOPCompleted  BOOLEAN,
    CanBeModified BOOLEAN,
    CreateDate    DATE,
    CreatedBy     VARCHAR(50),
    RevisedDate   DATE,
    RevisedBy     VARCHAR(50),
    SortOrder     INTEGER,
    SOPRequired   BOOLEAN,
    SOPId         INTEGER PRIMARY KEY AUTOINCREMENT,
    StepListID    INTEGER,
    PrintTitle    VARCHAR(100)
);
CREATE INDEX "SOPListing.SOPIndex" ON SOPListing (SortOrder, SOPId);
CREATE UNIQUE INDEX "SOPListing.SOPIdIndex" ON SOPListing (SOPId);

CREATE TABLE SOPLists (
    ItemSelected  BOOLEAN,
    ItemListing   VARCHAR(150),
    CreateNewSOP  BOOLEAN,
    ItemPicture   BLOB,
    SOPStepId     INTEGER
);
CREATE INDEX "SOPLists.Primary" ON SOPLists (SOPStepId);

CREATE TABLE SOPSteps (
    SortOrder     INTEGER,
    SOPId         INTEGER,
    SOPStepID     INTEGER PRIMARY KEY AUTOINCREMENT,
    Verification  BOOLEAN,
    StepDetail    TEXT,
    Completed     BOOLEAN
);
CREATE INDEX "SOPSteps.Primary" ON SOPSteps (SOPId, SortOrder, SOPStepID);

CREATE TABLE SOPData (
    SOPId         INTEGER,
    SOPStepId     INTEGER,
    Result        TEXT,
    Verification  BOOLEAN
);
CREATE INDEX "SOPData.PrimaryKey" ON SOPData (SOPId, SOPStepId);

CREATE TABLE Training (
    ScreenOrder   INTEGER,
    Completed     BOOLEAN,
    ItemPicture   BLOB
);
CREATE INDEX "Training.Default" ON Training (ScreenOrder);

CREATE TABLE HelpDocs (
    DocName       VARCHAR(250),
    DocPath       VARCHAR(250),
    SOPID         INTEGER
);
CREATE INDEX "HelpDocs.PrimaryKey" ON HelpDocs (SOPID, DocName);
