#pragma once

#include "ShellFixture.h"

#include <kit/services/ScopedService.h>
#include <kit/services/ScriptedFileDialogs.h>

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class QPushButton;
class TfrmFacilityInfo;

namespace kit {
class Table;
}

// What the facility screen's tests share: the shell fixture with scripted file dialogs, a
// facility record and a few texts to seed, and the screen opened as the main menu opens it.
// A test class derives from it and calls setUpScreenTest() in init() and tearDownScreenTest()
// in cleanup().
class FacilityScreenTest : public QObject
{
protected:
    // A rich text in Times New Roman 12 and 16 points, as a text of the catalogue comes.
    static const QString kRtf;

    // The family the font list selects when a window opens: Arial, or what stands in for it.
    static QString arialEntry();
    // Another installed font than the one the list selects at first.
    static QString otherFont();
    static QVariant fieldValue(kit::Table *table, const QString &name);
    // The memo of the given row, counted from the first with no range on the table.
    static QString memoAt(kit::Table *table, const QString &field, int row);

    void setUpScreenTest();
    void tearDownScreenTest();
    void seedFacility(const QString &font, const QVariant &size);
    // Two help texts and an empty one, a result and an empty one, a print wording and a null
    // one.
    void seedTexts();
    // The screen, shown and active; null when it never became active.
    std::unique_ptr<TfrmFacilityInfo> openScreen();
    void close(TfrmFacilityInfo &screen, QPushButton *button);

    ShellFixture m_fixture;
    kit::ScriptedFileDialogs *m_dialogs = nullptr;

private:
    std::optional<kit::ScopedService<kit::FileDialogs, kit::ScriptedFileDialogs>> m_dialogsGuard;
};
