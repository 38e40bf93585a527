import { translate } from '../../frame/i18n';
import { detailsOpen, useDetailsOpen } from './detailsState';

/** The "ⓘ" of the conversation head. */
export function DetailsToggle() {
  const open = useDetailsOpen();
  return (
    <button type="button" className="icon-btn conv-details-toggle" aria-pressed={open} title={translate('chat.details')} aria-label={translate('chat.details')} onClick={() => detailsOpen.set(!open)}>
      ⓘ
    </button>
  );
}
