#pragma once
// MAIN, the main form. The form itself (its screen, field loop, palette list and buttons) is not
// in this program yet: MAIN runs the form's entry steps (the procedure context, the file manager's
// registration, COLOR opened through CFM_CHECK, record 1 read or added, the remembered palette
// applied through CC) and its leaving steps, and returns.

namespace app {

class Kvantir;

void MAIN(Kvantir& k);

}  // namespace app
