#include "ui/selectionmenu.h"

#include "config/controlfiles.h"
#include "config/inifile.h"
#include "config/languagetexts.h"
#include "config/scenerychoices.h"
#include "config/scenerystate.h"
#include "config/staterecords.h"
#include "widgets/rzchecktree.h"

TSelectionMenu::TSelectionMenu(TRzCheckTree &tree, TSceneryState &state, QWidget *parent)
    : QMenu(parent)
    , FTree(tree)
    , FState(state)
{
    setObjectName(QStringLiteral("SelectionMenu"));
    SelectAll = addAction(QString(), this, [this] { SceneryChoices::SetAll(FTree.Items(), true); });
    SelectNone
        = addAction(QString(), this, [this] { SceneryChoices::SetAll(FTree.Items(), false); });
    addSeparator();
    UndoLastApply
        = addAction(QString(), this, [this] { LoadRecordedStates(FState, FTree.Items(), true); });
    ShippedState
        = addAction(QString(), this, [this] { LoadRecordedStates(FState, FTree.Items(), false); });
    SetLanguage(lgGerman);

    // A right click asks for it, and the keyboard's menu key where the window system sends it.
    FTree.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&FTree, &QWidget::customContextMenuRequested, this, &TSelectionMenu::Open);
}

void TSelectionMenu::SetLanguage(int language)
{
    const TSelectionMenuTexts texts = SelectionMenuTexts(language);
    SelectAll->setText(texts.SelectAll);
    SelectNone->setText(texts.SelectNone);
    UndoLastApply->setText(texts.UndoLastApply);
    ShippedState->setText(texts.ShippedState);
}

void TSelectionMenu::Open(const QPoint &position)
{
    UndoLastApply->setEnabled(CanUndo());
    popup(FTree.viewport()->mapToGlobal(position));
}

void TSelectionMenu::RememberUndo(const QByteArray &stamp, bool canUndo)
{
    FUndoStamp = stamp;
    FCanUndo = canUndo;
}

// Read when the menu opens: another program may have applied meanwhile. A control file whose
// bytes are those parsed at an earlier opening gives the same answer without being parsed again,
// which for a file of 100,000 entries takes longer than the eye waits for a menu.
bool TSelectionMenu::CanUndo()
{
    const QByteArray stamp = StampOfControlFile(FState.Scenery);
    if (stamp.isEmpty() || stamp != FUndoStamp) {
        const TIniFile ini(FState.Scenery);
        FCanUndo = TStateRecords::CanUndo(ini);
        FUndoStamp = ini.ContentStamp();
    }
    return FCanUndo;
}
