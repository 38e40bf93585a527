// On the web the refresh token is a cookie the page cannot read, so the page cannot tell by itself
// whether there is a session to renew. This mark remembers whether the browser's last word was a
// session issued or one ended: a page of a browser that signed out, or whose renewal was refused,
// does not ask the service for a renewal it knows will be refused. A browser without the mark (its
// first visit, or one signed in before the mark existed) asks once.

export const SESSION_MARK_KEY = 'tolmur:session';

export interface SessionMark {
  issued(): void;
  ended(): void;
  /** False only when the last session this browser knew of has ended. */
  mayRenew(): boolean;
}

export function storedSessionMark(storage: Pick<Storage, 'getItem' | 'setItem'> | undefined): SessionMark {
  const write = (mark: 'issued' | 'ended') => {
    try {
      storage?.setItem(SESSION_MARK_KEY, mark);
    } catch {
      // Storage denied: the page asks for a renewal at each start, as it would without the mark.
    }
  };
  return {
    issued: () => write('issued'),
    ended: () => write('ended'),
    mayRenew() {
      try {
        return storage?.getItem(SESSION_MARK_KEY) !== 'ended';
      } catch {
        return true;
      }
    },
  };
}
