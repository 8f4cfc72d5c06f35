#include "PrintedDocument.h"

namespace catalogue {

bool PrintedDocument::parseLayout(const QString &text, Layout *layout)
{
    const QString name = text.trimmed().toLower();
    if (name.isEmpty() || name == QStringLiteral("guide"))
        *layout = Layout::Guide;
    else if (name == QStringLiteral("log"))
        *layout = Layout::Log;
    else if (name == QStringLiteral("form"))
        *layout = Layout::Form;
    else
        return false;
    return true;
}

} // namespace catalogue
