// The address's `issue` opens that task over the conversation, at opening and on later moves here;
// closing it takes the task out of the address.
import { useEffect } from 'react';
import { navigate } from '../../frame/router';
import { openIssueDetail } from '../../tasks';

export function useAddressTask(id: string, search: string | undefined, embedded: boolean): void {
  useEffect(() => {
    if (embedded) return;
    const ownAddress = () => location.pathname === `/c/${id}`;
    const openAsked = (query: string) => {
      const issueId = new URLSearchParams(query).get('issue');
      if (!issueId) return;
      openIssueDetail(issueId, () => {
        if (ownAddress() && new URLSearchParams(location.search).get('issue') === issueId) navigate(`/c/${id}`, true);
      });
    };
    openAsked(search || (ownAddress() ? location.search : ''));
    const onMove = () => {
      if (ownAddress()) openAsked(location.search);
    };
    window.addEventListener('tolmur:navigate', onMove);
    window.addEventListener('popstate', onMove);
    return () => {
      window.removeEventListener('tolmur:navigate', onMove);
      window.removeEventListener('popstate', onMove);
    };
    // Read once per conversation: later moves come through the page events.
  }, [id]);
}
