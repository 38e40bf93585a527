// The bar under the list while messages are picked: how many, and what can be done with them.
import { translate } from '../frame/i18n';
import type { MessageSelection } from './messageMenu';

export function SelectionBar({ selection }: { selection: MessageSelection }) {
  if (selection.ids.size === 0) return null;
  return (
    <div className="sel-bar" role="toolbar" aria-label={translate('sel.count', { n: selection.ids.size })}>
      <b className="grow">{translate('sel.count', { n: selection.ids.size })}</b>
      {selection.forwardable > 0 ? (
        <>
          <button type="button" className="btn small sel-forward" onClick={selection.forward}>{'↪ '}{translate('menu.forward')}</button>
          <button type="button" className="btn small sel-copy" onClick={selection.copy}>{'⧉ '}{translate('common.copy')}</button>
        </>
      ) : null}
      {selection.deletable > 0 ? (
        <button type="button" className="btn small danger sel-delete" onClick={selection.remove}>{translate('sel.menuDelete', { n: selection.deletable })}</button>
      ) : null}
      <button type="button" className="btn small ghost sel-clear" onClick={selection.clear}>{translate('qxs.clearSel')}</button>
    </div>
  );
}
