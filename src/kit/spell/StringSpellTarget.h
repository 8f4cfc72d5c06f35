#pragma once

#include "SpellTarget.h"

namespace kit {

// Corrects a string in place (the caller owns it and keeps it alive during the check).
class StringSpellTarget final : public SpellTarget
{
public:
    explicit StringSpellTarget(QString *text);

    QString text() const override;
    void replace(qsizetype position, qsizetype length, const QString &with) override;
    void showRange(qsizetype, qsizetype) override {}
    void finish() override {}

private:
    QString *m_text;
};

} // namespace kit
