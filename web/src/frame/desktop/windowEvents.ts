// Window events of the page inside the desktop shell.

/** Fired when the main window was hidden to the tray; a live call then goes on in the call mini window. */
export const CALL_MINI_EVENT = 'tolmur:call-mini';
