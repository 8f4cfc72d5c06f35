#pragma once

#include "SopStep.h"

#include <QList>

namespace catalogue {

// One SOP of the catalogue as read from its .sop file.
struct SopEntry
{
    QString fileName;
    int sopId = 0;
    QString name;
    QString printTitle;
    int sortOrder = 0;
    bool canBeModified = true;
    bool required = false;
    QString questionTitle;
    SopText question;
    SopText foodLaw;
    SopText printWording;
    QList<SopStep> steps;
};

} // namespace catalogue
