#include "StringSpellTarget.h"

namespace kit {

StringSpellTarget::StringSpellTarget(QString *text)
    : m_text(text)
{
}

QString StringSpellTarget::text() const
{
    return *m_text;
}

void StringSpellTarget::replace(qsizetype position, qsizetype length, const QString &with)
{
    m_text->replace(position, length, with);
}

} // namespace kit
