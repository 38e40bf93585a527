// Where a branch comes from and where its result went: the bar under a branch's header, the kind
// badge, and the card a parent's message shows when it carries a branch's result.
import type { Conversation } from '../../core/entities';
import { useClientStore } from '../../core/store/clientStore';
import { translate, useLanguage } from '../../frame/i18n';
import { conversationTitle, isSideChat } from '../../frame/kit';
import { navigate } from '../../frame/router';
import { openReturnResult } from './openBranchDialogs';
import { threadTitle } from './threads';
import './threads.css';

const KINDS = ['same', 'internal', 'directive', 'side'];

/** The badge of a branch's kind; an unknown kind reads as a thread of the same people. */
export function DeriveKindBadge({ kind }: { kind: string | null | undefined }) {
  const k = kind && KINDS.includes(kind) ? kind : 'same';
  return <span className={`derive-badge k-${k}`}>{translate(`lin.kind.${k}`)}</span>;
}

export function LineageBar({ conv }: { conv: Conversation }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  if (!data || !conv.parentId) return null;
  const parent = data.conversations.find((c) => c.id === conv.parentId) ?? null;
  const side = isSideChat(conv);
  const parentName = parent ? conversationTitle(data, parent) : '';
  const openParent = () => navigate(`/c/${conv.parentId}${conv.parentMessageSeq ? `?m=${conv.parentMessageSeq}` : ''}`);
  const openReturn = () => openReturnResult(conv, parentName);
  return (
    <div className="lineage-bar small" role="group" aria-label={translate('lin.label')}>
      <span className="muted">{translate('lin.label')}</span>
      {parent ? (
        <button type="button" className="chip lineage-from" onClick={openParent}>
          {'↖ '}
          {translate('lin.from')} «{parentName}»
        </button>
      ) : (
        <span className="chip lineage-from is-hidden">{'↖ '}{translate('lin.fromHidden')}</span>
      )}
      <DeriveKindBadge kind={conv.deriveKind} />
      {conv.returnedAt ? <span className="lineage-returned">{'✓ '}{translate('lin.returned')}</span> : null}
      {!conv.returnedAt && parent && conv.canPost !== false ? (
        <button type="button" className="btn small lineage-return" onClick={openReturn}>
          {'↩ '}
          {translate(side ? 'side.return' : 'lin.return')}
        </button>
      ) : null}
      <button type="button" className="link-btn lineage-trazo" onClick={() => navigate('/trazo')}>
        {translate('lin.trazo')}
      </button>
    </div>
  );
}

/** The card of a parent's message that carries a branch's result. */
export function DerivedFromNotice({ childId, kind }: { childId: string; kind: string | null | undefined }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const child = data?.conversations.find((c) => c.id === childId) ?? null;
  const side = kind === 'side';
  return (
    <div className={`merged-card${side ? ' is-side' : ''}`}>
      <b>
        {side ? `↩ ${translate('side.fromSidechat')}` : child && data ? translate('lin.resultOf', { name: threadTitle(data, child) }) : translate('lin.resultHidden')}
      </b>
      {child ? (
        <button type="button" className="link-btn" onClick={() => navigate(`/c/${childId}`)}>
          {translate('lin.open')}
        </button>
      ) : null}
    </div>
  );
}
