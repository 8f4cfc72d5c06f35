#include "SOPData.h"

using kit::FieldDef;
using kit::FieldKind;

namespace {

constexpr FieldKind S = FieldKind::String;
constexpr FieldKind I = FieldKind::Integer;
constexpr FieldKind A = FieldKind::AutoInc;
constexpr FieldKind B = FieldKind::Boolean;
constexpr FieldKind D = FieldKind::Date;
constexpr FieldKind F = FieldKind::Float;
constexpr FieldKind M = FieldKind::Memo;
constexpr FieldKind L = FieldKind::Blob;
constexpr FieldKind G = FieldKind::Graphic;

struct Decl
{
    const char *name;
    FieldKind kind;
    int size = 0;
    const char *label = "";
    int width = 0;
    bool visible = true;
};

void declare(kit::Dataset *dataset, std::initializer_list<Decl> decls)
{
    for (const Decl &d : decls) {
        FieldDef def;
        def.name = QString::fromLatin1(d.name);
        def.kind = d.kind;
        def.size = d.size;
        def.label = QString::fromLatin1(d.label);
        def.width = d.width;
        def.visible = d.visible;
        dataset->addField(def);
    }
}

constexpr bool hidden = false;

} // namespace

void TData::declareFields()
{
    declare(tblFacility, {{"FacilityName", S, 40}, {"Address", S, 30}, {"Address2", S, 30},
                          {"City", S, 30}, {"State", S, 2}, {"ZipCode", S, 10}, {"Phone", S, 14},
                          {"County", S, 30}, {"FaxNumber", S, 14}, {"WebSite", S, 50},
                          {"FacilityType", S, 30}, {"FacilityLogo", L}, {"NoPictures", B},
                          {"SystemFont", S, 30}, {"FontSize", F}});

    declare(tblOrganization,
            {{"FacilityName", S, 40, "Facility Name", 40},
             {"Address", S, 30, "", 30, hidden}, {"Address2", S, 30, "", 30, hidden},
             {"City", S, 30, "", 30, hidden}, {"State", S, 2, "", 2, hidden},
             {"ZipCode", S, 10, "", 10, hidden}, {"Phone", S, 14, "", 14, hidden},
             {"County", S, 30, "", 30, hidden}, {"FaxNumber", S, 14, "", 14, hidden},
             {"WebSite", S, 100, "", 100, hidden}, {"OrgLogo", L, 0, "", 10, hidden}});

    declare(tblHelpFile, {{"SOPStepID", I}, {"HelpTopic", M}});
    declare(tblFoodCode, {{"SOPDetailID", I}, {"FoodLaw", M}, {"PrintVerbiage", M}});

    for (kit::Table *t : {tblQuestions, tblOpenQuestions}) {
        declare(t, {{"SortOrder", I}, {"QuestionID", A}, {"ParentID", I}, {"Question", M},
                    {"Completed", B}, {"SOPId", I}, {"Response", B}, {"Title", S, 150}});
    }

    declare(tblSOPListing,
            {{"SOPName", S, 150, "SOP", 90},
             {"SOPCompleted", B, 0, "Completed", 5, hidden},
             {"CanBeModified", B, 0, "", 5, hidden},
             {"CreateDate", D, 0, "Created", 10, hidden},
             {"CreatedBy", S, 50, "Created By", 50, hidden},
             {"RevisedDate", D, 0, "Revised", 10, hidden},
             {"RevisedBy", S, 50, "Revised By", 50, hidden},
             {"SortOrder", I, 0, "Order", 10, hidden},
             {"SOPRequired", B, 0, "", 5, hidden},
             {"SOPId", A, 0, "", 10, hidden},
             {"StepListID", I, 0, "", 10, hidden},
             {"PrintTitle", S, 100, "", 0, hidden}});

    declare(tblSOPIdReq, {{"SOPName", S, 150}, {"SOPCompleted", B}, {"SOPId", A},
                          {"SOPRequired", B}, {"SortOrder", I}, {"CreateDate", D},
                          {"RevisedDate", D}, {"CreatedBy", S, 50}, {"RevisedBy", S, 50}});

    declare(tblNonRequiredSOP,
            {{"SOPName", S, 150, "SOP ", 80}, {"SOPCompleted", B, 0, "", 5, hidden},
             {"SOPId", A, 0, "", 10, hidden}, {"SOPRequired", B, 0, "", 5, hidden},
             {"SortOrder", I, 0, "", 10, hidden}, {"CreateDate", D, 0, "", 10, hidden},
             {"RevisedDate", D, 0, "", 10, hidden}, {"CreatedBy", S, 50, "", 50, hidden},
             {"RevisedBy", S, 50, "", 50, hidden}});

    declare(tblSOPLists,
            {{"ItemSelected", B, 0, "Selected", 5}, {"ItemListing", S, 150, "Item", 50},
             {"CreateNewSOP", B, 0, "Create ", 5, hidden},
             {"ItemPicture", G, 0, "Picture", 10, hidden},
             {"SOPStepId", I, 0, "", 10, hidden}});
    declare(tblCopyList, {{"SOPStepId", I}, {"ItemListing", S, 150}, {"ItemPicture", L},
                          {"ItemSelected", B}});

    declare(tblSOPSteps,
            {{"SortOrder", I, 0, "Order", 10}, {"SOPId", I, 0, "", 10},
             {"SOPStepID", A, 0, "", 10}, {"Verification", B, 0, "Ver.", 5},
             {"StepDetail", M, 0, "Detail", 40, hidden}, {"Completed", B, 0, "", 5, hidden}});
    for (kit::Table *t : {tblFromStep, tblToStep}) {
        declare(t, {{"SOPId", I}, {"SortOrder", I}, {"SOPStepID", A}, {"StepDetail", M},
                    {"Completed", B}});
    }

    declare(tblSOPData, {{"SOPId", I}, {"SOPStepId", I}, {"Result", M}, {"Verification", B}});

    declare(tblTrainingScreens, {{"ScreenOrder", I, 0, "", 10}, {"Completed", B, 0, "", 5},
                                 {"ItemPicture", L, 0, "", 10, hidden}});

    declare(tblHelpDocs, {{"DocName", S, 250, "Document Name", 250},
                          {"DocPath", S, 250, "Folder", 100, hidden},
                          {"SOPID", I, 0, "", 10, hidden}});

    declare(sqlAllHelpDocs, {{"DocPath", S, 250, "Path", 40}, {"DocName", S, 250, "Name", 150}});
}
