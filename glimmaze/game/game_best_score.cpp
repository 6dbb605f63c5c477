#include "glimmaze/game/game.h"
#include "glimmaze/scores/name_dlg.h"

// Offers the final score to the table; a place earned asks for the name.
void CGame::EnterBestScore()
{
    const int score = m_score;
    const int place = m_best.FindPlace(score);
    if (place < 0)
        return;
    m_best.InsertAt(place);

    CNameDlg dialog;
    dialog.DoModal();  // how it ended is not examined: a cancel leaves the name empty
    const std::string name = dialog.m_strName.empty() ? std::string("SuperHero") : dialog.m_strName;
    m_best.Store(place, name, score);
}
