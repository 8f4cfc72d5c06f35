#pragma once

#include <QValidator>

namespace kit {

// Keeps a line edit's text free of half characters.
//
// A line edit limited to a field's size counts UTF-16 units: a character outside the Basic
// Multilingual Plane (an emoji, say) typed into the last free unit would be cut in two, and its
// first half stored as a replacement character. The validator drops such a half, so a character
// that does not fit is not taken at all.
class WholeCharacterValidator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override;
};

} // namespace kit
