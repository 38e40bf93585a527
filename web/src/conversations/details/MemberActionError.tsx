import { translate } from '../../frame/i18n';
import { memberActionError, useMemberActionError } from './detailsState';

/** The failure of the last member action, above the messages, apart from the loader's own line. */
export function MemberActionError({ conversationId }: { conversationId: string }) {
  const error = useMemberActionError();
  if (!error || error.conversationId !== conversationId) return null;
  return (
    <p className="conv-line error conv-member-error" role="alert">
      {error.text}{' '}
      <button type="button" className="link-btn" aria-label={translate('common.close')} onClick={() => memberActionError.set(null)}>
        ×
      </button>
    </p>
  );
}
